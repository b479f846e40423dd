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
find_program(WINEBOOT wineboot)
find_program(WRESTOOL wrestool)

set(windows_tools MINGW_CXX MINGW_OBJDUMP WINE WINESERVER WINEBOOT WRESTOOL)
set(missing_tools "")
foreach(tool IN LISTS windows_tools)
    if(NOT ${tool})
        list(APPEND missing_tools ${tool})
    endif()
endforeach()

if(missing_tools)
    list(JOIN missing_tools ", " missing_tools)
    skip_program_leg(windows "not found: ${missing_tools} (apt-get install g++-mingw-w64-i686 wine wine32:i386 icoutils)")
    return()
endif()

add_program_leg(windows program-of-the-year.exe windows_program)
get_filename_component(windows_build_dir "${windows_program}" DIRECTORY)

add_test(NAME windows.program
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/windows-program-test.sh"
            "${MINGW_OBJDUMP}" "${windows_program}" "${PROJECT_VERSION}"
)

# Wine in a prefix of the build tree's own, made once, with one server kept
# running for all the tests instead of one started for every run.
set(wine_prefix "${CMAKE_CURRENT_BINARY_DIR}/wine-prefix")
configure_file(wine-run.in wine-run @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(wine_run "${CMAKE_CURRENT_BINARY_DIR}/wine-run")

add_test(NAME windows.wine.start COMMAND "${wine_run}" --start-server)
add_test(NAME windows.wine.stop COMMAND "${wine_run}" --stop-server)
set_tests_properties(windows.wine.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 600)
set_tests_properties(windows.wine.stop PROPERTIES FIXTURES_CLEANUP wine)

add_program_tests(dialogue-test windows "${windows_program}"
    ARGS "--launcher=${wine_run}" --crlf
    PROPERTIES FIXTURES_REQUIRED wine
)

add_test(NAME package.zip
    COMMAND "${packaging_test}" zip "${windows_build_dir}"
            "${CMAKE_CURRENT_BINARY_DIR}/packaging/zip" "$<TARGET_FILE:dialogue-test>" "${wine_run}"
)
set_tests_properties(package.zip PROPERTIES FIXTURES_REQUIRED wine)
