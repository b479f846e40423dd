# Checks that the Windows program is a 32-bit x86 console executable that
# needs nothing but Windows' own DLLs, so that it runs on a clean Windows.
# Usage: cmake -DOBJDUMP=... -DPROGRAM=... -P check-windows-imports.cmake

set(allowed_dlls KERNEL32.dll msvcrt.dll)

execute_process(
    COMMAND "${OBJDUMP}" -p "${PROGRAM}"
    OUTPUT_VARIABLE headers
    RESULT_VARIABLE failed
)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed")
endif()

if(NOT headers MATCHES "file format pei-i386")
    message(FATAL_ERROR "not a PE32 executable for Intel 80386")
endif()
if(NOT headers MATCHES "Subsystem[ \t]+0*3[ \t]+\\(Windows CUI\\)")
    message(FATAL_ERROR "not a console program")
endif()

string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
list(TRANSFORM imports REPLACE "^DLL Name: " "")
list(REMOVE_DUPLICATES imports)
set(unexpected ${imports})
list(REMOVE_ITEM unexpected ${allowed_dlls})
message(STATUS "imports: ${imports}")
if(unexpected)
    message(FATAL_ERROR "imports DLLs other than Windows' own: ${unexpected}")
endif()
if(NOT imports)
    message(FATAL_ERROR "no imports found")
endif()
