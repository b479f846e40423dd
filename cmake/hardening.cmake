# Compiler and linker hardening, after the OpenSSF Compiler Options
# Hardening Guide for C and C++. Off where a distribution brings its own
# flags (Debian's dpkg-buildflags) or where sanitizers do the checking.
option(PROGRAM_OF_THE_YEAR_HARDENING "Build with the compiler's and linker's hardening options" ON)

# Links `target` as PROGRAM_OF_THE_YEAR_STATIC asks, hardened unless
# PROGRAM_OF_THE_YEAR_HARDENING is off.
function(program_of_the_year_harden target)
    set(static_link -static)

    if(PROGRAM_OF_THE_YEAR_HARDENING)
        # Fortification works on optimised code only; at -O0 glibc warns instead.
        set(optimised "$<NOT:$<CONFIG:Debug>>")
        target_compile_options(${target} PRIVATE
            -U_FORTIFY_SOURCE "$<${optimised}:-D_FORTIFY_SOURCE=3>"
            -fstack-protector-strong
        )
        if(WIN32)
            # ASLR and DEP. The stack protector links libssp, whose canary
            # comes from ADVAPI32.dll. Stack clash protection and CET are left
            # out: Windows probes the stack itself, and 32-bit Windows has no
            # CET. The linker's time stamp would make every build differ.
            target_link_options(${target} PRIVATE
                -fstack-protector-strong
                LINKER:--dynamicbase LINKER:--nxcompat LINKER:--no-insert-timestamp
            )
        else()
            target_compile_options(${target} PRIVATE
                -D_GLIBCXX_ASSERTIONS
                -fstack-clash-protection
                -fcf-protection=full
                -fPIE
            )
            target_link_options(${target} PRIVATE
                LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack
            )
            # A static program is a static PIE, so that it is still loaded at
            # a random address.
            set(static_link -static-pie)
            if(NOT PROGRAM_OF_THE_YEAR_STATIC)
                target_link_options(${target} PRIVATE -pie)
            endif()
        endif()
    endif()

    if(PROGRAM_OF_THE_YEAR_STATIC)
        target_link_options(${target} PRIVATE ${static_link})
    endif()
endfunction()
