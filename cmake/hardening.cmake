# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Compiler and linker hardening, after the OpenSSF Compiler Options
# Hardening Guide for C and C++, unless PROGRAM_OF_THE_YEAR_HARDENING is
# off. Each option, and the static link, is used only where the toolchain
# takes it; configure names what it left out.

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# Adds to `target` the options of `kind`, compile or link, that the
# toolchain takes, and the others to the list `left_out`.
macro(harden target kind)
    foreach(flag IN ITEMS ${ARGN})
        string(MAKE_C_IDENTIFIER "${kind}_takes${flag}" takes)
        if("${kind}" STREQUAL compile)
            check_cxx_compiler_flag("${flag}" ${takes})
        else()
            check_linker_flag(CXX "${flag}" ${takes})
        endif()
        if(NOT ${takes})
            list(APPEND left_out "${flag}")
        elseif("${kind}" STREQUAL compile)
            target_compile_options(${target} PRIVATE "${flag}")
        else()
            target_link_options(${target} PRIVATE "${flag}")
        endif()
    endforeach()
endmacro()

# Links `target` as PROGRAM_OF_THE_YEAR_STATIC asks, hardened unless
# PROGRAM_OF_THE_YEAR_HARDENING is off, and sets `form_var` to the form of
# the program: static-pie, static, pie or dynamic, or wasm for a
# WebAssembly module.
function(program_of_the_year_harden target form_var)
    set(left_out "")

    if(MSVC)
        # Its defaults already give /GS, /DYNAMICBASE and /NXCOMPAT; a static
        # C runtime spares users the Visual C++ runtime.
        if(PROGRAM_OF_THE_YEAR_STATIC)
            set_property(TARGET ${target} PROPERTY MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
            set(${form_var} static PARENT_SCOPE)
        else()
            set(${form_var} dynamic PARENT_SCOPE)
        endif()
        return()
    endif()

    if(WASI)
        # A module is always whole, with its C library in it: no static or
        # dynamic link, nor the ELF options, apply. wasi-libc has no stack
        # protector (__stack_chk_guard, __stack_chk_fail) to link against;
        # WebAssembly keeps return addresses off the memory a program can
        # write, and the runtime sandboxes the module. The names section
        # goes, as a stripped program's symbols do.
        target_link_options(${target} PRIVATE "$<$<NOT:$<CONFIG:Debug>>:LINKER:--strip-all>")
        set(${form_var} wasm PARENT_SCOPE)
        return()
    endif()

    set(static_link -static)
    set(dynamic_link "")
    if(PROGRAM_OF_THE_YEAR_HARDENING)
        # Fortification works on optimised code only; at -O0 glibc warns instead.
        set(optimised "$<NOT:$<CONFIG:Debug>>")
        target_compile_options(${target} PRIVATE -U_FORTIFY_SOURCE "$<${optimised}:-D_FORTIFY_SOURCE=3>")
        harden(${target} compile -fstack-protector-strong)
        if(WIN32)
            # ASLR and DEP. The stack protector links libssp, whose canary
            # comes from ADVAPI32.dll. Stack clash protection and CET are left
            # out: Windows probes the stack itself, and 32-bit Windows has no
            # CET. The linker's time stamp would make every build differ.
            harden(${target} link -fstack-protector-strong
                LINKER:--dynamicbase LINKER:--nxcompat LINKER:--no-insert-timestamp)
        else()
            target_compile_definitions(${target} PRIVATE _GLIBCXX_ASSERTIONS)
            harden(${target} compile -fstack-clash-protection -fPIE)
            # Control-flow protection is the processor's own: CET's marks on
            # x86, pointer authentication and branch targets on 64-bit ARM.
            if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
                harden(${target} compile -fcf-protection=full)
            elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
                harden(${target} compile -mbranch-protection=standard)
            endif()
            harden(${target} link LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack)
            # A static program is a static PIE, so that it is still loaded at
            # a random address; a dynamic one is a PIE.
            set(static_link -static-pie)
            set(dynamic_link -pie)
            if(NOT "-fPIE" IN_LIST left_out)
                set(CMAKE_REQUIRED_FLAGS -fPIE)
            endif()
        endif()
    endif()

    set(form dynamic)
    if(PROGRAM_OF_THE_YEAR_STATIC)
        harden(${target} link ${static_link})
        if(NOT "${static_link}" IN_LIST left_out)
            set(form ${static_link})
        elseif(NOT "${static_link}" STREQUAL -static)
            # Static still means static where the C library cannot start a
            # static PIE: the program then loads at a fixed address.
            harden(${target} link -static)
            if(NOT -static IN_LIST left_out)
                set(form -static)
                execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=rcrt1.o
                    OUTPUT_VARIABLE start_file OUTPUT_STRIP_TRAILING_WHITESPACE)
                if(IS_ABSOLUTE "${start_file}")
                    set(why "this toolchain does not link one")
                else()
                    set(why "the C library has no static-PIE start file (rcrt1.o)")
                endif()
                message(STATUS "Static link: static but not position independent, as ${why}")
            endif()
        endif()
    endif()
    if(form STREQUAL dynamic AND dynamic_link)
        harden(${target} link ${dynamic_link})
        if(NOT "${dynamic_link}" IN_LIST left_out)
            set(form ${dynamic_link})
        endif()
    endif()

    if(left_out)
        list(JOIN left_out " " left_out)
        message(STATUS "Hardening and static link: left out, as this toolchain does not take them: ${left_out}")
    endif()
    string(REGEX REPLACE "^-" "" form "${form}")
    set(${form_var} ${form} PARENT_SCOPE)
endfunction()
