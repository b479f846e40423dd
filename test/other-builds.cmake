# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Other builds of the program, each configured as an external project in
# this build tree and run through the same dialogue tests as the
# native program, under a test name prefix of its own. A build whose tools are
# missing is left out, and says so at configure time and in the summary.

include(ExternalProject)
include("${PROJECT_SOURCE_DIR}/cmake/linux-builds.cmake")

# Sets `result` to TRUE when the command (a compiler and its options) links
# a program with the C++ standard library here.
function(check_compiler_links result)
    set(probe_dir "${CMAKE_CURRENT_BINARY_DIR}/compiler-probes")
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

# Finds each tool, setting its variable to its path, and sets `missing_var`
# to the names of those not found, separated by commas, or to nothing:
#   find_tools(missing_var variable tool [variable tool]...)
function(find_tools missing_var)
    set(tools ${ARGN})
    set(missing "")
    while(tools)
        list(POP_FRONT tools variable tool)
        find_program(${variable} ${tool})
        if(NOT ${variable})
            list(APPEND missing ${tool})
        endif()
        set(${variable} "${${variable}}" PARENT_SCOPE)
    endwhile()
    list(JOIN missing ", " missing)
    set(${missing_var} "${missing}" PARENT_SCOPE)
endfunction()

# sbom.`name`: the SBOM beside the archive of the build in `build_dir`, or
# beside its page's ZIP (sbom-test.sh `check`), checked as the release's
# are; where the checks' tools are there (sbom_missing, test/CMakeLists.txt).
#   add_sbom_test(name check build_dir [CPack generator])
function(add_sbom_test name check build_dir)
    if(NOT sbom_missing)
        add_test(NAME sbom.${name}
            COMMAND "${PROJECT_SOURCE_DIR}/release/tests/sbom-test.sh" ${check} "${build_dir}"
                    "${CMAKE_CURRENT_BINARY_DIR}/sbom/${name}" ${ARGN})
    endif()
endfunction()

# Builds the program with the configure options `args` (a preset, a
# toolchain, cache entries) into <this build tree>/<name>, before
# `test_binary`, and sets `program_var` to the program's path. The build keeps
# this build's warnings.
#   add_program_build(name program_name test_binary program_var CONFIGURE_ARGS args...)
function(add_program_build name program_name test_binary program_var)
    cmake_parse_arguments(PARSE_ARGV 4 build "" "" "CONFIGURE_ARGS")
    set(build_dir "${PROJECT_BINARY_DIR}/${name}")
    set(program "${build_dir}/${program_name}")
    ExternalProject_Add(${name}-program
        SOURCE_DIR "${PROJECT_SOURCE_DIR}"
        BINARY_DIR "${build_dir}"
        CONFIGURE_COMMAND "${CMAKE_COMMAND}" ${build_CONFIGURE_ARGS} -S <SOURCE_DIR> -B <BINARY_DIR>
                          "-DPROGRAM_OF_THE_YEAR_WARNINGS=${PROGRAM_OF_THE_YEAR_WARNINGS}"
        INSTALL_COMMAND ""
        BUILD_ALWAYS TRUE
        BUILD_BYPRODUCTS "${program}"
    )
    add_dependencies(${test_binary} ${name}-program)
    set(${program_var} "${program}" PARENT_SCOPE)
endfunction()

# The program from a plain configure, as a user makes it, with a compiler
# that refuses the GNU and ELF hardening and static-link options
# (refusing-compiler.sh): it must still build, without them, as a plain
# dynamic program, and pass the tests of `test_binary`, named `prefix`.*.
#   add_refusing_toolchain_build(prefix TEST_BINARY test_binary)
function(add_refusing_toolchain_build prefix)
    cmake_parse_arguments(PARSE_ARGV 1 build "" "TEST_BINARY" "")
    add_program_build(${prefix}-toolchain program-of-the-year ${build_TEST_BINARY} program
        CONFIGURE_ARGS "-DCMAKE_CXX_COMPILER=${CMAKE_CURRENT_FUNCTION_LIST_DIR}/builds/refusing-compiler.sh")
    add_program_tests(${build_TEST_BINARY} ${prefix} "${program}")
    add_test(NAME ${prefix}.hardening
        COMMAND "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/builds/elf-test.sh" dynamic "${program}")
endfunction()

# Sets `form_var` to the form a static program linked by the command (a
# compiler and its options) takes: static-pie where its C library can start
# one (the link of the build's elf_static_link, of elf_pie_compile's code),
# static where it cannot. Configure prints what it found for each build.
function(static_form_of form_var)
    check_compiler_links(static_pie ${ARGN} ${hardening_elf_static_link} ${hardening_elf_pie_compile})
    if(static_pie)
        set(${form_var} static-pie PARENT_SCOPE)
    else()
        set(${form_var} static PARENT_SCOPE)
    endif()
endfunction()

# A Linux build of the program in <this build tree>/`build_dir`, configured
# with CONFIGURE_ARGS, under the tests of `test_binary`, named `prefix`.*,
# and a hardening check that it is the static program its toolchain can make
# (see static_form_of, elf-test.sh):
#   add_linux_build(prefix BUILD_DIR build_dir CONFIGURE_ARGS args... TEST_BINARY test_binary
#                 [NOTICES] [MACHINE machine] [OBJDUMP objdump]
#                 [EMULATOR qemu-user-program SYSROOT dir] [PACKAGES package...]
#                 COMPILER command...)
# COMPILER is the build's compiler with its options, probed first; PACKAGES
# bring its tools (by default, those script/packages.txt lists for
# `prefix`). MACHINE, as readelf names it, when the architecture matters, and
# OBJDUMP, one that reads the architecture, where objdump does not. A
# program for another processor runs under EMULATOR, which finds a dynamic
# program's loader and libraries in SYSROOT. NOTICES: also check the notices
# the build writes (notices-test.sh).
function(add_linux_build prefix)
    cmake_parse_arguments(PARSE_ARGV 1 build "NOTICES" "BUILD_DIR;TEST_BINARY;MACHINE;OBJDUMP;EMULATOR;SYSROOT"
                          "CONFIGURE_ARGS;PACKAGES;COMPILER")
    set(packages "")
    if(build_PACKAGES)
        set(packages PACKAGES ${build_PACKAGES})
    endif()
    list(POP_FRONT build_COMPILER compiler_name)
    find_program(${prefix}_compiler ${compiler_name})
    if(NOT ${prefix}_compiler)
        skip_tests(${prefix} "not found: ${compiler_name}" ${packages})
        return()
    endif()
    check_compiler_links(builds "${${prefix}_compiler}" ${build_COMPILER} ${hardening_static_link})
    if(NOT builds)
        skip_tests(${prefix} "${compiler_name} ${build_COMPILER} cannot link a static program" ${packages})
        return()
    endif()
    static_form_of(form "${${prefix}_compiler}" ${build_COMPILER})
    set(launcher_args "")
    if(build_EMULATOR)
        find_program(${prefix}_emulator ${build_EMULATOR})
        if(NOT ${prefix}_emulator)
            skip_tests(${prefix} "not found: ${build_EMULATOR}" ${packages})
            return()
        endif()
        set(emulator "${${prefix}_emulator}")
        set(sysroot "${build_SYSROOT}")
        set(launcher "${CMAKE_CURRENT_BINARY_DIR}/${prefix}-run")
        configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/builds/emulator-run.in" "${launcher}" @ONLY
            FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                             WORLD_READ WORLD_EXECUTE)
        set(launcher_args ARGS "--launcher=${launcher}")
    endif()
    message(STATUS "${prefix}: a static program here is ${form}")

    add_program_build(${build_BUILD_DIR} program-of-the-year ${build_TEST_BINARY} program
        CONFIGURE_ARGS ${build_CONFIGURE_ARGS})
    add_program_tests(${build_TEST_BINARY} ${prefix} "${program}" ${launcher_args})
    set(elf_test_options "")
    if(build_MACHINE)
        list(APPEND elf_test_options "--machine=${build_MACHINE}")
    endif()
    if(build_OBJDUMP)
        list(APPEND elf_test_options "--objdump=${build_OBJDUMP}")
    endif()
    get_filename_component(build_dir "${program}" DIRECTORY)
    list(APPEND elf_test_options "--object=${build_dir}/CMakeFiles/program-of-the-year.dir/source/main.cpp.o")
    add_test(NAME ${prefix}.hardening
        COMMAND "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/builds/elf-test.sh" ${form} "${program}" ${elf_test_options})
    if(build_NOTICES)
        add_test(NAME ${prefix}.notices
            COMMAND "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/builds/notices-test.sh" "${build_dir}/NOTICES"
                    "${${prefix}_compiler}" ${build_COMPILER})
        add_sbom_test(${prefix} archive "${build_dir}" TGZ)
    endif()
endfunction()

# The release build for each architecture of the list of Linux builds
# (cmake/linux-builds.txt), in <this build tree>/linux-<arch>, with Debian's
# cross compiler for its triplet and its processor (cmake/linux-cross.cmake)
# and under its emulator where it has one, tested by `test_binary` as
# <arch>.*. Where this Debian release's archive has no compiler for a row, as
# the list says, its tests are skipped.
function(add_listed_linux_builds test_binary)
    read_linux_builds(archs)
    script_helper(this_release this_release)
    foreach(arch IN LISTS archs)
        set(triplet ${linux_build_${arch}_triplet})
        string(REPLACE "," ";" missing_on "${linux_build_${arch}_missing_on}")
        if(this_release AND this_release IN_LIST missing_on)
            skip_tests(${arch} "Debian ${this_release}'s archive has no cross compiler for ${triplet}" LAWFUL)
            continue()
        endif()
        set(emulator "")
        if(linux_build_${arch}_emulator)
            set(emulator EMULATOR ${linux_build_${arch}_emulator} SYSROOT /usr/${triplet})
        endif()
        add_linux_build(${arch} BUILD_DIR linux-${arch} TEST_BINARY ${test_binary} NOTICES
            CONFIGURE_ARGS --preset release --toolchain "${PROJECT_SOURCE_DIR}/cmake/linux-cross.cmake"
                           -DPROGRAM_OF_THE_YEAR_TRIPLET=${triplet}
                           -DPROGRAM_OF_THE_YEAR_PROCESSOR=${linux_build_${arch}_processor}
            MACHINE "${linux_build_${arch}_machine}" OBJDUMP ${triplet}-objdump ${emulator}
            PACKAGES ${linux_build_${arch}_packages} COMPILER ${triplet}-g++)
    endforeach()
endfunction()

# The Windows build of the program from `preset`, cross-compiled and run
# under Wine with the tests of `test_binary`: windows.* in a 32-bit prefix,
# wow64.* in a 64-bit one, package.zip, the ZIP checked by
# `packaging_test`, and windows.authenticode, its program signed as the
# release signs it (release/tests/authenticode-test.sh):
#   add_windows_builds(PRESET preset TEST_BINARY test_binary PACKAGING_TEST packaging_test)
function(add_windows_builds)
    cmake_parse_arguments(PARSE_ARGV 0 build "" "PRESET;TEST_BINARY;PACKAGING_TEST" "")
    find_tools(missing_tools MINGW_CXX i686-w64-mingw32-g++ MINGW_OBJDUMP i686-w64-mingw32-objdump
                             WINE wine WINESERVER wineserver OSSLSIGNCODE osslsigncode OPENSSL openssl)
    # The PE checks' pefile is Debian's, for Debian's Python
    # (windows-program-test.sh).
    execute_process(COMMAND /usr/bin/python3 -c "import pefile" RESULT_VARIABLE no_pefile OUTPUT_QUIET ERROR_QUIET)
    if(no_pefile)
        string(JOIN ", " missing_tools ${missing_tools} "pefile for /usr/bin/python3")
    endif()
    # Debian keeps the 64-bit loader out of PATH.
    find_program(WINE64 wine64 PATHS /usr/lib/wine)
    if(missing_tools)
        skip_tests(windows "not found: ${missing_tools}")
        skip_tests(wow64 "not found: ${missing_tools}")
        return()
    endif()

    add_program_build(${build_PRESET} program-of-the-year.exe ${build_TEST_BINARY} program
        CONFIGURE_ARGS --preset ${build_PRESET})
    get_filename_component(build_dir "${program}" DIRECTORY)
    add_test(NAME windows.program
        COMMAND "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/builds/windows-program-test.sh"
                "${MINGW_OBJDUMP}" "${program}" "${PROJECT_VERSION}" --unsigned
    )
    add_test(NAME windows.notices
        COMMAND "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/builds/notices-test.sh" "${build_dir}/NOTICES" "${MINGW_CXX}")
    add_sbom_test(windows archive "${build_dir}" ZIP)

    add_wine_tests(windows win32 "${WINE}" "${program}" ${build_TEST_BINARY} wine_run)
    # Every 64-bit Windows runs the 32-bit program under WoW64.
    if(WINE64)
        add_wine_tests(wow64 win64 "${WINE64}" "${program}" ${build_TEST_BINARY} wine64_run)
    else()
        skip_tests(wow64 "not found: wine64")
    endif()

    add_test(NAME package.zip
        COMMAND "${build_PACKAGING_TEST}" zip "${build_dir}" "${CMAKE_CURRENT_BINARY_DIR}/packaging/zip"
                "$<TARGET_FILE:${build_TEST_BINARY}>" "${wine_run}"
    )
    set_tests_properties(package.zip PROPERTIES FIXTURES_REQUIRED windows-wine)

    add_test(NAME windows.authenticode
        COMMAND "${PROJECT_SOURCE_DIR}/release/tests/authenticode-test.sh" "${build_dir}"
                "${CMAKE_CURRENT_BINARY_DIR}/authenticode" "${MINGW_OBJDUMP}"
                "$<TARGET_FILE:${build_TEST_BINARY}>" "${wine_run}"
    )
    set_tests_properties(windows.authenticode PROPERTIES FIXTURES_REQUIRED windows-wine)
endfunction()

# The tests of `test_binary` against the Windows `program` under Wine, in a
# prefix of the build tree's own for `wine_arch` (win32 or win64), made
# once, with one server kept running for all the tests instead of one
# started for every run. Tests named `prefix`.*; sets `run_var` to the script
# that runs a program there.
function(add_wine_tests prefix wine_arch wine_loader program test_binary run_var)
    set(wine_prefix "${CMAKE_CURRENT_BINARY_DIR}/${prefix}-wine-prefix")
    set(wine_run "${CMAKE_CURRENT_BINARY_DIR}/${prefix}-wine-run")
    configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/builds/wine-run.in" "${wine_run}" @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                         WORLD_READ WORLD_EXECUTE)

    add_test(NAME ${prefix}.wine.start COMMAND "${wine_run}" --start-server)
    add_test(NAME ${prefix}.wine.stop COMMAND "${wine_run}" --stop-server)
    set_tests_properties(${prefix}.wine.start PROPERTIES FIXTURES_SETUP ${prefix}-wine TIMEOUT 600)
    set_tests_properties(${prefix}.wine.stop PROPERTIES FIXTURES_CLEANUP ${prefix}-wine)

    add_program_tests(${test_binary} ${prefix} "${program}"
        ARGS "--launcher=${wine_run}" --windows
        PROPERTIES FIXTURES_REQUIRED ${prefix}-wine
    )
    set(${run_var} "${wine_run}" PARENT_SCOPE)
endfunction()

# The WebAssembly module for WASI from `preset`, run under Node.js's WASI
# through the launcher wasi-run with the tests of each test binary, named
# wasi.*; wasi.module checks its size and imports, wasi.notices its notices.
#   add_wasi_build(PRESET preset TEST_BINARIES test_binary...)
function(add_wasi_build)
    cmake_parse_arguments(PARSE_ARGV 0 build "" "PRESET" "TEST_BINARIES")
    find_tools(missing_tools WASI_CXX clang++ NODE node)
    if(missing_tools)
        skip_tests(wasi "not found: ${missing_tools}")
        return()
    endif()
    set(compiler "${WASI_CXX}" --target=wasm32-wasi -fno-exceptions)
    check_compiler_links(builds ${compiler})
    if(NOT builds)
        skip_tests(wasi "clang++ --target=wasm32-wasi cannot link a program with libc++")
        return()
    endif()

    list(GET build_TEST_BINARIES 0 first_test_binary)
    add_program_build(${build_PRESET} program-of-the-year.wasm ${first_test_binary} module
        CONFIGURE_ARGS --preset ${build_PRESET})
    set(node "${NODE}")
    execute_process(COMMAND "${NODE}" --version OUTPUT_VARIABLE node_version OUTPUT_STRIP_TRAILING_WHITESPACE)
    script_helper(node_options node_wasi_options "${NODE}")
    list(JOIN node_options " " node_options)
    set(wasi_run "${CMAKE_CURRENT_BINARY_DIR}/wasi-run")
    configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/builds/wasi-run.in" "${wasi_run}" @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                         WORLD_READ WORLD_EXECUTE)
    foreach(test_binary IN LISTS build_TEST_BINARIES)
        add_dependencies(${test_binary} ${build_PRESET}-program)
        add_program_tests(${test_binary} wasi "${module}" ARGS "--launcher=${wasi_run}" --wasi)
    endforeach()

    add_test(NAME wasi.module
        COMMAND "${NODE}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/builds/wasm-test.mjs" "${module}")
    get_filename_component(build_dir "${module}" DIRECTORY)
    add_test(NAME wasi.notices
        COMMAND "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/builds/notices-test.sh" "${build_dir}/NOTICES"
                "${WASI_CXX}" --target=wasm32-wasi)
    add_sbom_test(wasi archive "${build_dir}" TGZ)
endfunction()

# The web page from `preset`, in real browsers: web.ENGINE (web_test.py)
# serves it from 127.0.0.1, types at its terminal in Debian's Chromium
# (Selenium), Firefox ESR (WebDriver BiDi through npm's puppeteer-core, from
# test/page/browser/node_modules) or WebKitGTK (Selenium, under xvfb-run), and
# compares the terminal's lines with what the native `program` shows at a
# pseudo-terminal; it leaves screenshots,
# <this build tree>/test/web-ENGINE-WIDTH.png. An engine whose tools are
# missing is skipped alone. web.notices checks the page's notices
# (notices-test.sh --npm), sbom.web its ZIP's SBOM.
#   add_web_build(PRESET preset PROGRAM program TEST_BINARY test_binary)
function(add_web_build)
    cmake_parse_arguments(PARSE_ARGV 0 build "" "PRESET;PROGRAM;TEST_BINARY" "")
    # Selenium is Debian's, for Debian's Python.
    find_program(WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
    find_program(WEB_PYTHON python3)
    find_tools(missing WEB_WASM_OPT wasm-opt)
    if(NOT EXISTS "${PROJECT_SOURCE_DIR}/web/node_modules/.package-lock.json")
        list(APPEND missing "web/node_modules (npm ci)")
    endif()
    if(missing)
        list(JOIN missing ", " missing)
        skip_tests(web "not found: ${missing}")
        return()
    endif()
    execute_process(COMMAND "${WEB_PYTHON}" -c "import selenium" RESULT_VARIABLE no_selenium OUTPUT_QUIET ERROR_QUIET)
    set(browser_packages "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/page/browser/node_modules")
    file(GLOB minibrowser /usr/lib/*/webkit*gtk-*/MiniBrowser)

    add_program_build(${build_PRESET} web/index.html ${build_TEST_BINARY} page
        CONFIGURE_ARGS --preset ${build_PRESET})
    get_filename_component(page "${page}" DIRECTORY)
    get_filename_component(web_build "${page}" DIRECTORY)
    add_sbom_test(web web "${web_build}")
    # The page's notices: the module's, and a section for each of its npm packages.
    script_helper(web_notices artifact_name web-notices "${PROJECT_VERSION}")
    add_test(NAME web.notices
        COMMAND "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/builds/notices-test.sh" --npm "${PROJECT_SOURCE_DIR}/web"
                "${page}/${web_notices}" "${WASI_CXX}" --target=wasm32-wasi)
    foreach(engine IN ITEMS chromium firefox webkit)
        if(engine STREQUAL chromium)
            find_tools(missing WEB_CHROMIUM chromium WEB_CHROMEDRIVER chromedriver)
        elseif(engine STREQUAL firefox)
            find_tools(missing WEB_FIREFOX firefox-esr WEB_NODE node)
            if(NOT EXISTS "${browser_packages}/puppeteer-core")
                list(APPEND missing "test/page/browser/node_modules (npm ci)")
            endif()
        else()
            find_tools(missing WEB_WEBKITDRIVER WebKitWebDriver WEB_XVFB_RUN xvfb-run WEB_XAUTH xauth)
            if(NOT minibrowser)
                list(APPEND missing MiniBrowser)
            endif()
        endif()
        if(no_selenium AND NOT engine STREQUAL firefox)
            list(APPEND missing "Selenium for ${WEB_PYTHON}")
        endif()
        if(NOT EXISTS "${browser_packages}/axe-core")
            list(APPEND missing "test/page/browser/node_modules (npm ci)")
        endif()
        if(missing)
            list(REMOVE_ITEM missing "")
            list(REMOVE_DUPLICATES missing)
            list(JOIN missing ", " missing)
            skip_tests(web.${engine} "not found: ${missing}")
            continue()
        endif()
        set(command "${WEB_PYTHON}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/page/web_test.py" "${page}"
                    "${build_PROGRAM}" "${CMAKE_CURRENT_BINARY_DIR}/web" ${engine})
        if(engine STREQUAL webkit)
            # MiniBrowser needs an X display, even for WebDriver.
            list(PREPEND command "${WEB_XVFB_RUN}" -a)
        endif()
        add_test(NAME web.${engine} COMMAND ${command})
        # It waits on what the page says it has done, not on time, so it
        # runs beside the other engines' and the other tests.
        set_tests_properties(web.${engine} PROPERTIES TIMEOUT 1200)
    endforeach()
endfunction()
