# Packages of the installed tree: cpack -G DEB or TGZ from a native build,
# cpack -G ZIP from the Windows build.

set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_PACKAGE_VENDOR "The program-of-the-year developers")
set(CPACK_PACKAGE_CONTACT "program-of-the-year developers <maintainers@program-of-the-year.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/")
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win32)
else()
    set(CPACK_GENERATOR DEB TGZ)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_PACKAGE_DESCRIPTION
    "program-of-the-year greets the user with a banner, asks for two whole
numbers a and b and, for the pair it recommends, 1 and 2, shows their sum
and difference; any other input gets a failure notice. It then waits for
one more number and exits.")
# A static program needs no shared libraries; a dynamic one names them.
if(NOT PROGRAM_OF_THE_YEAR_STATIC)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
