# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Compiler and linker hardening, after the OpenSSF Compiler Options
# Hardening Guide for C and C++, unless PROGRAM_OF_THE_YEAR_HARDENING is
# off: the options as lists, one a branch of the build, which
# program_of_the_year_harden applies, and which cmake/print-hardening.cmake
# prints for the checks (they read that, not this file). Each option, and the static
# link, is used only where the toolchain takes it; configure names what it
# left out.

# The lists, each hardening_<branch>; every variable so named at the top
# of the file is one, and is printed. A `_defines` branch, as every compiler
# takes a definition, and WebAssembly's are given as they stand; the
# options of every other branch are probed first.
# `windows_` and `wasi_` branches are those systems' own; all the others a
# GNU toolchain for ELF may be given, and a toolchain without hardening
# must refuse (test/builds/refusing-compiler.sh).

# Every GNU toolchain's, ELF or Windows. Fortification works on optimised
# code only (at -O0 glibc warns instead), after undefining the toolchain's
# own level.
set(hardening_gnu_defines -U_FORTIFY_SOURCE)
set(hardening_gnu_optimised_defines -D_FORTIFY_SOURCE=3)
set(hardening_gnu_compile -fstack-protector-strong)

# Windows: ASLR and DEP. The stack protector links libssp, whose canary
# comes from ADVAPI32.dll. Stack clash protection and CET are left out:
# Windows probes the stack itself, and 32-bit Windows has no CET. The
# linker's time stamp would make every build differ.
set(hardening_windows_link
    -fstack-protector-strong
    LINKER:--dynamicbase
    LINKER:--nxcompat
    LINKER:--no-insert-timestamp)

# A WebAssembly module: the names section goes, as a stripped program's
# symbols do, from an optimised module.
set(hardening_wasi_optimised_link LINKER:--strip-all)

# ELF. The code of a PIE is position independent: a static program is a
# static PIE, so that it is still loaded at a random address, and a dynamic
# one a PIE. The static and the dynamic link are one option each, whose
# name, without its dash, is the program's form.
set(hardening_elf_defines -D_GLIBCXX_ASSERTIONS)
set(hardening_elf_compile -fstack-clash-protection)
set(hardening_elf_pie_compile -fPIE)
set(hardening_elf_link
    LINKER:-z,relro
    LINKER:-z,now
    LINKER:-z,noexecstack)
set(hardening_elf_static_link -static-pie)
set(hardening_elf_dynamic_link -pie)
# The static link on Windows and without the hardening, and where the C
# library cannot start a static PIE.
set(hardening_static_link -static)

# Control-flow protection is the processor's own: CET's marks on x86,
# pointer authentication and branch targets on 64-bit ARM. Each processor
# here, a name and a pattern of CMAKE_SYSTEM_PROCESSOR, gets the list
# hardening_<name>_compile.
set(control_flow_processors
    x86 "^(x86_64|AMD64|amd64|i[3-6]86|x86)$"
    arm64 "^(aarch64|arm64|ARM64)$")
set(hardening_x86_compile -fcf-protection=full)
set(hardening_arm64_compile -mbranch-protection=standard)

include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# Adds to `target` the options of each branch named that the toolchain
# takes, as compile or link options as the branch's name ends, and the
# others to the list `left_out`.
macro(harden target)
    foreach(branch IN ITEMS ${ARGN})
        string(REGEX MATCH "[a-z]+$" kind "${branch}")
        if(NOT kind MATCHES "^(compile|link)$")
            message(FATAL_ERROR "cmake/hardening.cmake: ${branch} is no branch of compile or link options")
        endif()
        foreach(flag IN LISTS hardening_${branch})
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

    set(optimised "$<NOT:$<CONFIG:Debug>>")
    if(WASI)
        # A module is always whole, with its C library in it: no static or
        # dynamic link, nor the ELF options, apply. wasi-libc has no stack
        # protector (__stack_chk_guard, __stack_chk_fail) to link against;
        # WebAssembly keeps return addresses off the memory a program can
        # write, and the runtime sandboxes the module.
        target_link_options(${target} PRIVATE "$<${optimised}:${hardening_wasi_optimised_link}>")
        set(${form_var} wasm PARENT_SCOPE)
        return()
    endif()

    # The branches of the static and the dynamic link, each of one option.
    set(static_branch static_link)
    set(dynamic_branch "")
    if(PROGRAM_OF_THE_YEAR_HARDENING)
        target_compile_options(${target} PRIVATE ${hardening_gnu_defines} "$<${optimised}:${hardening_gnu_optimised_defines}>")
        harden(${target} gnu_compile)
        if(WIN32)
            harden(${target} windows_link)
        else()
            target_compile_definitions(${target} PRIVATE ${hardening_elf_defines})
            harden(${target} elf_compile elf_pie_compile)
            set(processors ${control_flow_processors})
            while(processors)
                list(POP_FRONT processors processor pattern)
                if(CMAKE_SYSTEM_PROCESSOR MATCHES "${pattern}")
                    harden(${target} ${processor}_compile)
                    break()
                endif()
            endwhile()
            harden(${target} elf_link)
            set(static_branch elf_static_link)
            set(dynamic_branch elf_dynamic_link)
            # The probes of the links build position-independent code too.
            set(pie_taken "")
            foreach(flag IN LISTS hardening_elf_pie_compile)
                if(NOT flag IN_LIST left_out)
                    list(APPEND pie_taken "${flag}")
                endif()
            endforeach()
            if(pie_taken)
                list(JOIN pie_taken " " CMAKE_REQUIRED_FLAGS)
            endif()
        endif()
    endif()

    set(form dynamic)
    if(PROGRAM_OF_THE_YEAR_STATIC)
        harden(${target} ${static_branch})
        if(NOT "${hardening_${static_branch}}" IN_LIST left_out)
            set(form ${hardening_${static_branch}})
        elseif(NOT static_branch STREQUAL "static_link")
            # Static still means static where the C library cannot start a
            # static PIE: the program then loads at a fixed address.
            harden(${target} static_link)
            if(NOT "${hardening_static_link}" IN_LIST left_out)
                set(form ${hardening_static_link})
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
    if(form STREQUAL dynamic AND dynamic_branch)
        harden(${target} ${dynamic_branch})
        if(NOT "${hardening_${dynamic_branch}}" IN_LIST left_out)
            set(form ${hardening_${dynamic_branch}})
        endif()
    endif()

    if(left_out)
        list(JOIN left_out " " left_out)
        message(STATUS "Hardening and static link: left out, as this toolchain does not take them: ${left_out}")
    endif()
    string(REGEX REPLACE "^-" "" form "${form}")
    set(${form_var} ${form} PARENT_SCOPE)
endfunction()
