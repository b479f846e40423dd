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

# Tests whose tools are missing are left out, and say so at configure time
# and in the summary, as the test `prefix`.skipped.
function(skip_tests prefix reason)
    set(notice "${prefix} tests skipped: ${reason}")
    message(STATUS "${notice}")
    add_test(NAME ${prefix}.skipped COMMAND "${CMAKE_COMMAND}" -E echo "${notice}")
    set_tests_properties(${prefix}.skipped PROPERTIES SKIP_REGULAR_EXPRESSION "skipped")
endfunction()

# lint.`tool`: the source tree passes `tool` (see lint.sh).
function(add_lint_test tool install_hint)
    string(MAKE_C_IDENTIFIER "${tool}" tool_var)
    string(TOUPPER "${tool_var}" tool_var)
    find_program(${tool_var} ${tool})
    if(NOT ${tool_var})
        skip_tests(lint.${tool} "not found: ${tool} (${install_hint})")
        return()
    endif()
    add_test(NAME lint.${tool}
        COMMAND "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/lint.sh" ${tool} "${${tool_var}}" "${PROJECT_SOURCE_DIR}"
    )
endfunction()
