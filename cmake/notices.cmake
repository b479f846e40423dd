# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The notices that go with a static program: NOTICES, after a head that
# names the runtime libraries this build links, each with the Debian package
# that holds it and that package's version (runtime-versions.sh), so that
# every program ships the versions it really carries. The same run of
# runtime-versions.sh writes them as records, runtimes.tsv in the build
# tree, for the SBOM of each archive of the program (cmake/packaging.cmake),
# in PROGRAM_OF_THE_YEAR_RUNTIMES.

# Writes the notices of this build to `output`.
function(program_of_the_year_notices output)
    # The compiler as this build runs it: its target and its options choose
    # the libraries (libc++ with -stdlib=libc++).
    set(compiler "${CMAKE_CXX_COMPILER}")
    if(CMAKE_CXX_COMPILER_TARGET)
        list(APPEND compiler "--target=${CMAKE_CXX_COMPILER_TARGET}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
    list(APPEND compiler ${flags})
    set(records "${PROJECT_BINARY_DIR}/runtimes.tsv")
    execute_process(
        COMMAND /bin/sh "${PROJECT_SOURCE_DIR}/release/sbom/runtime-versions.sh" --records "${records}" ${compiler}
        OUTPUT_VARIABLE runtimes
        RESULT_VARIABLE failed
    )
    if(failed)
        message(FATAL_ERROR "runtime-versions.sh could not name the runtime libraries of ${CMAKE_CXX_COMPILER}")
    endif()
    # An SBOM names every library linked in, or is not written.
    if(runtimes MATCHES "not found by|no Debian package holds it")
        message(STATUS "No SBOM beside the archives: dpkg does not name every runtime library")
    else()
        set(PROGRAM_OF_THE_YEAR_RUNTIMES "${records}" PARENT_SCOPE)
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/NOTICES")
    file(READ "${PROJECT_SOURCE_DIR}/NOTICES" notices)
    file(WRITE "${output}"
        "This copy of program-of-the-year was linked with these runtime libraries,\n"
        "each named with the Debian package that held it and that package's version:\n"
        "\n"
        "${runtimes}"
        "\n"
        "${notices}")
endfunction()
