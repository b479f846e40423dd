# The Windows build of the program, cross-compiled and run under Wine with
# the same dialogue tests as the native one, when the tools are here.

# The Windows program is built the same way by every native build kind, so
# one kind testing it is enough; the sanitized build leaves it out.
option(PROGRAM_OF_THE_YEAR_TEST_WINDOWS "Cross-build the Windows program and test it under Wine" ON)
if(NOT PROGRAM_OF_THE_YEAR_TEST_WINDOWS)
    return()
endif()

find_program(MINGW_CXX i686-w64-mingw32-g++)
find_program(MINGW_OBJDUMP i686-w64-mingw32-objdump)
find_program(WINE wine)
find_program(WINESERVER wineserver)
find_program(WRESTOOL wrestool)
# Debian keeps the 64-bit loader out of PATH.
find_program(WINE64 wine64 PATHS /usr/lib/wine)

set(windows_tools MINGW_CXX MINGW_OBJDUMP WINE WINESERVER WRESTOOL)
set(missing_tools "")
foreach(tool IN LISTS windows_tools)
    if(NOT ${tool})
        list(APPEND missing_tools ${tool})
    endif()
endforeach()

if(missing_tools)
    list(JOIN missing_tools ", " missing_tools)
    skip_program_leg(windows "not found: ${missing_tools} (apt-get install g++-mingw-w64-i686 wine wine32:i386 icoutils)")
    skip_program_leg(wow64 "not found: ${missing_tools} (apt-get install g++-mingw-w64-i686 wine wine32:i386 wine64 icoutils)")
    return()
endif()

add_program_leg(windows program-of-the-year.exe windows_program)
get_filename_component(windows_build_dir "${windows_program}" DIRECTORY)

add_test(NAME windows.program
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/windows-program-test.sh"
            "${MINGW_OBJDUMP}" "${windows_program}" "${PROJECT_VERSION}"
)

# The dialogue tests of the Windows program under Wine in a prefix of the
# build tree's own, `wine_arch` (win32 or win64), made once, with one server
# kept running for all the tests instead of one started for every run.
# Tests named `prefix`.*; sets `run_var` to the script that runs a program
# there.
function(add_wine_leg prefix wine_arch wine_loader run_var)
    set(wine_prefix "${CMAKE_CURRENT_BINARY_DIR}/${prefix}-wine-prefix")
    set(wine_run "${CMAKE_CURRENT_BINARY_DIR}/${prefix}-wine-run")
    configure_file(wine-run.in "${wine_run}" @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                         WORLD_READ WORLD_EXECUTE)

    add_test(NAME ${prefix}.wine.start COMMAND "${wine_run}" --start-server)
    add_test(NAME ${prefix}.wine.stop COMMAND "${wine_run}" --stop-server)
    set_tests_properties(${prefix}.wine.start PROPERTIES FIXTURES_SETUP ${prefix}-wine TIMEOUT 600)
    set_tests_properties(${prefix}.wine.stop PROPERTIES FIXTURES_CLEANUP ${prefix}-wine)

    add_program_tests(dialogue-test ${prefix} "${windows_program}"
        ARGS "--launcher=${wine_run}" --windows
        PROPERTIES FIXTURES_REQUIRED ${prefix}-wine
    )
    set(${run_var} "${wine_run}" PARENT_SCOPE)
endfunction()

add_wine_leg(windows win32 "${WINE}" wine_run)
# 64-bit Windows, as every Windows 11 machine is, runs the 32-bit program
# under WoW64.
if(WINE64)
    add_wine_leg(wow64 win64 "${WINE64}" wine64_run)
else()
    skip_program_leg(wow64 "not found: wine64 (apt-get install wine64)")
endif()

add_test(NAME package.zip
    COMMAND "${packaging_test}" zip "${windows_build_dir}"
            "${CMAKE_CURRENT_BINARY_DIR}/packaging/zip" "$<TARGET_FILE:dialogue-test>" "${wine_run}"
)
set_tests_properties(package.zip PROPERTIES FIXTURES_REQUIRED windows-wine)
