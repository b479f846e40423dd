# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Registering tests: of a test binary against a program, a notice for tests
# left out, and the lint checks.

# The tests of `test_binary` against `program`, named `prefix`.*:
#   add_program_tests(test_binary prefix program [ARGS test options...] [PROPERTIES test properties...])
function(add_program_tests test_binary prefix program)
    cmake_parse_arguments(PARSE_ARGV 3 tests "" "" "ARGS;PROPERTIES")
    if(tests_PROPERTIES)
        set(properties PROPERTIES ${tests_PROPERTIES})
    endif()
    gtest_discover_tests(${test_binary}
        TEST_PREFIX "${prefix}."
        EXTRA_ARGS "--program=${program}" ${tests_ARGS}
        NO_PRETTY_VALUES
        DISCOVERY_TIMEOUT 60
        ${properties}
    )
endfunction()

# The Debian packages of script/packages.txt, as script/helpers.sh reads
# them once a configure: those that the tests named <prefix>.* need, in
# test_packages_<prefix>, and those script/bootstrap installs for the native
# tier, in native_packages. An edit of the file configures the build again.
include("${PROJECT_SOURCE_DIR}/cmake/linux-builds.cmake")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/script/packages.txt")
script_helper(package_rows packages_of_tests native)
# The list of Linux builds, read at every configure of the tests, even
# where no other build is made: a malformed row stops it, naming its line.
read_linux_builds(listed_linux_builds)
foreach(row IN LISTS package_rows)
    string(REPLACE " " ";" row "${row}")
    list(POP_FRONT row prefix)
    if(prefix STREQUAL "native:")
        set(native_packages ${row})
    else()
        set(test_packages_${prefix} ${row})
    endif()
endforeach()

# script/bootstrap leaves build/bootstrapped/COMMAND behind once it has
# installed that command's packages: `test` those of every build and check of
# the suite, `native` those of the native tier's checks.
set(bootstrapped_stamps "${PROJECT_SOURCE_DIR}/build/bootstrapped")

# Tests whose tools are missing are left out, and say so at configure time
# and in the summary, with the packages that bring them (PACKAGES, or those
# script/packages.txt lists for `prefix`) and the command that installs
# them, script/bootstrap test. Before script/bootstrap has
# installed them, as the test `prefix`.skipped; after it (the stamp of
# `test`, or of `native` where all those packages are the native tier's), a
# missing tool is a fault of the set-up, and the test `prefix`.missing fails.
# LAWFUL: a skip that holds after bootstrap too, as where the Debian archive
# has no package for it.
#   skip_tests(prefix reason [LAWFUL] [PACKAGES package...])
function(skip_tests prefix reason)
    cmake_parse_arguments(PARSE_ARGV 2 skip "LAWFUL" "" "PACKAGES")
    if(NOT skip_PACKAGES)
        set(skip_PACKAGES ${test_packages_${prefix}})
    endif()
    set(bootstrapped FALSE)
    if(EXISTS "${bootstrapped_stamps}/test")
        set(bootstrapped TRUE)
    elseif(EXISTS "${bootstrapped_stamps}/native" AND skip_PACKAGES)
        set(bootstrapped TRUE)
        foreach(package IN LISTS skip_PACKAGES)
            if(NOT package IN_LIST native_packages)
                set(bootstrapped FALSE)
            endif()
        endforeach()
    endif()
    if(skip_PACKAGES)
        list(JOIN skip_PACKAGES " " packages)
        string(APPEND reason " (apt-get install ${packages})")
    endif()
    string(APPEND reason "; script/bootstrap test installs what is missing")
    if(skip_LAWFUL OR NOT bootstrapped)
        set(notice "${prefix} tests skipped: ${reason}")
        message(STATUS "${notice}")
        add_test(NAME ${prefix}.skipped COMMAND "${CMAKE_COMMAND}" -E echo "${notice}")
        set_tests_properties(${prefix}.skipped PROPERTIES SKIP_REGULAR_EXPRESSION "skipped")
    else()
        set(notice "${prefix} tests cannot run, though script/bootstrap has run: ${reason}")
        message(WARNING "${notice}")
        add_test(NAME ${prefix}.missing COMMAND sh -c "echo \"$1\" >&2; exit 1" sh "${notice}")
    endif()
endfunction()

# lint.`tool`: the source tree passes `tool` (see lint.sh).
function(add_lint_test tool)
    string(MAKE_C_IDENTIFIER "${tool}" tool_var)
    string(TOUPPER "${tool_var}" tool_var)
    find_program(${tool_var} ${tool})
    if(NOT ${tool_var})
        skip_tests(lint.${tool} "not found: ${tool}")
        return()
    endif()
    add_test(NAME lint.${tool}
        COMMAND "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/docs/lint.sh" ${tool} "${${tool_var}}" "${PROJECT_SOURCE_DIR}"
    )
    set_tests_properties(lint.${tool} PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped:")
endfunction()
