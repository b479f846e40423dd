# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The web page, in <build>/web: web/'s own files, xterm.js and its style
# from web/node_modules (npm ci, which script/bootstrap runs), the module
# asyncified by binaryen's wasm-opt so that its reads can wait in a page,
# and the notices of everything in it. It loads nothing from elsewhere.
# web-package.json beside the page says what the page's ZIP holds, for
# `cmake/sbom.py web-zip`, which zips it and writes its SBOM: the page, the
# module's runtime libraries, and the npm packages copied into the page,
# each with the files taken from it (npm_files below), in the versions
# web/package-lock.json pins.

find_program(WASM_OPT wasm-opt)
if(NOT WASM_OPT)
    message(FATAL_ERROR "The web page needs wasm-opt (apt-get install binaryen)")
endif()
set(xterm "${PROJECT_SOURCE_DIR}/web/node_modules/@xterm/xterm")
if(NOT EXISTS "${xterm}/lib/xterm.mjs")
    message(FATAL_ERROR "The web page needs xterm.js in web/node_modules: script/bootstrap installs it (npm ci)")
endif()

# The page's files from npm packages, each as package:path in the package.
set(npm_files @xterm/xterm:lib/xterm.mjs @xterm/xterm:css/xterm.css)

set(page "${PROJECT_BINARY_DIR}/web")
set(page_files "")
set(npm_sources "")
set(npm_packages "")
foreach(npm_file IN LISTS npm_files)
    string(REPLACE ":" ";" npm_file "${npm_file}")
    list(GET npm_file 0 package)
    list(GET npm_file 1 path)
    list(APPEND npm_sources "${PROJECT_SOURCE_DIR}/web/node_modules/${package}/${path}")
    list(APPEND npm_packages ${package})
    get_filename_component(name "${path}" NAME)
    list(APPEND npm_files_of_${package} "\"${name}\"")
endforeach()
list(REMOVE_DUPLICATES npm_packages)
set(npm_json "")
foreach(package IN LISTS npm_packages)
    list(JOIN npm_files_of_${package} ", " files)
    list(APPEND npm_json "{\"package\": \"${package}\", \"files\": [${files}]}")
endforeach()
list(JOIN npm_json ", " npm_json)
file(WRITE "${PROJECT_BINARY_DIR}/web-package.json"
    "{\"project\": \"${PROJECT_NAME}\", \"version\": \"${PROJECT_VERSION}\",\n"
    " \"name\": \"${PROJECT_NAME}-${PROJECT_VERSION}-web\",\n"
    " \"page\": \"${page}\", \"program\": \"program-of-the-year.wasm\",\n"
    " \"runtimes\": \"${PROGRAM_OF_THE_YEAR_RUNTIMES}\",\n"
    " \"lockfile\": \"${PROJECT_SOURCE_DIR}/web/package-lock.json\",\n"
    " \"npm\": [${npm_json}]}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/package-lock.json")

foreach(source IN ITEMS web/index.html web/style.css web/main.js web/wasi.js ${npm_sources})
    get_filename_component(name "${source}" NAME)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
    add_custom_command(OUTPUT "${page}/${name}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${page}/${name}"
        DEPENDS "${source}")
    list(APPEND page_files "${page}/${name}")
endforeach()

# The module as the release ships it, asyncified: fd_read is the one import
# that may wait, unwinding the module while the page waits for a line.
# Optimised first, the module grows by half, not threefold.
add_custom_command(OUTPUT "${page}/program-of-the-year.wasm"
    COMMAND "${WASM_OPT}" -O2 --asyncify --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read
            "$<TARGET_FILE:program-of-the-year>" -o "${page}/program-of-the-year.wasm"
    DEPENDS program-of-the-year)
list(APPEND page_files "${page}/program-of-the-year.wasm")

# The module's notices, then xterm.js's licence.
file(READ "${PROJECT_BINARY_DIR}/NOTICES" module_notices)
file(READ "${xterm}/LICENSE" xterm_licence)
file(READ "${xterm}/package.json" xterm_package)
string(JSON xterm_version GET "${xterm_package}" version)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${xterm}/LICENSE" "${xterm}/package.json")
file(WRITE "${page}/NOTICES"
    "${module_notices}\n\n"
    "8. xterm.js (web page)\n"
    "============================================================================\n\n"
    "The page runs the program at a terminal drawn by xterm.js ${xterm_version}\n"
    "(npm package @xterm/xterm; xterm.mjs and xterm.css), under the MIT licence:\n\n"
    "${xterm_licence}")
list(APPEND page_files "${page}/NOTICES")

add_custom_target(web ALL DEPENDS ${page_files})
