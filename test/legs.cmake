# Other builds of the program, each made from its own preset as an external
# project in this build tree and run through the same dialogue tests as the
# native program, under a test name prefix of its own. A leg whose tools are
# missing is left out, and says so at configure time and in the summary.

include(ExternalProject)

function(skip_program_leg prefix reason)
    set(notice "${prefix} tests skipped: ${reason}")
    message(STATUS "${notice}")
    add_test(NAME ${prefix}.skipped COMMAND "${CMAKE_COMMAND}" -E echo "${notice}")
    set_tests_properties(${prefix}.skipped PROPERTIES SKIP_REGULAR_EXPRESSION "skipped")
endfunction()

# Sets `result` to TRUE when the command (a compiler and its options) links
# a program with the C++ standard library here.
function(check_leg_compiler result)
    set(probe_dir "${CMAKE_CURRENT_BINARY_DIR}/leg-probes")
    file(WRITE "${probe_dir}/probe.cpp" "#include <iostream>\nint main() { std::cout << 1; }\n")
    execute_process(
        COMMAND ${ARGN} probe.cpp -o probe
        WORKING_DIRECTORY "${probe_dir}"
        RESULT_VARIABLE failed
        OUTPUT_QUIET ERROR_QUIET
    )
    if(failed)
        set(${result} FALSE PARENT_SCOPE)
    else()
        set(${result} TRUE PARENT_SCOPE)
    endif()
endfunction()

# Builds the program from `preset` into build/<this tree>/<preset> and sets
# `program_var` to the program's path.
function(add_program_leg preset program_name program_var)
    set(build_dir "${PROJECT_BINARY_DIR}/${preset}")
    set(program "${build_dir}/${program_name}")
    ExternalProject_Add(${preset}-program
        SOURCE_DIR "${PROJECT_SOURCE_DIR}"
        BINARY_DIR "${build_dir}"
        CONFIGURE_COMMAND "${CMAKE_COMMAND}" --preset ${preset} -S <SOURCE_DIR> -B <BINARY_DIR>
        INSTALL_COMMAND ""
        BUILD_ALWAYS TRUE
        BUILD_BYPRODUCTS "${program}"
    )
    add_dependencies(dialogue-test ${preset}-program)
    set(${program_var} "${program}" PARENT_SCOPE)
endfunction()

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

# A Linux build of the program, a hardened static PIE as the release build
# is (for `machine`, as readelf names it, when given), under the dialogue
# tests.
function(add_linux_leg prefix preset machine)
    add_program_leg(${preset} program-of-the-year program)
    add_program_tests(dialogue-test ${prefix} "${program}")
    add_test(NAME ${prefix}.hardening
        COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/elf-test.sh" static-pie "${program}" "${machine}")
endfunction()

# Clang with LLVM's libc++: another standard library's extraction of an int.
option(PROGRAM_OF_THE_YEAR_TEST_LIBCXX "Build the program with Clang and libc++ and test it" ON)
if(PROGRAM_OF_THE_YEAR_TEST_LIBCXX)
    find_program(CLANGXX clang++)
    if(CLANGXX)
        check_leg_compiler(libcxx_builds "${CLANGXX}" -stdlib=libc++ -static-pie -fPIE)
    endif()
    if(NOT CLANGXX)
        skip_program_leg(libcxx "not found: clang++ (apt-get install clang libc++-dev libc++abi-dev)")
    elseif(NOT libcxx_builds)
        skip_program_leg(libcxx "clang++ -stdlib=libc++ cannot link a program: libc++ is missing (apt-get install libc++-dev libc++abi-dev)")
    else()
        add_linux_leg(libcxx clang-libcxx "")
    endif()
endif()

# 32-bit x86 Linux, the program's own architecture.
option(PROGRAM_OF_THE_YEAR_TEST_X86 "Build the program for 32-bit x86 Linux and test it" ON)
if(PROGRAM_OF_THE_YEAR_TEST_X86)
    check_leg_compiler(x86_builds g++ -m32 -static-pie -fPIE)
    if(NOT x86_builds)
        skip_program_leg(x86 "g++ -m32 cannot link a program: the 32-bit libraries are missing (apt-get install g++-multilib)")
    else()
        add_linux_leg(x86 linux-x86 "Intel 80386")
    endif()
endif()
