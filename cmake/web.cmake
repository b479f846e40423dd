# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The web page, in <build>/web: index.html, NOTICES, and a folder named by
# the first 16 hex digits of a SHA-256 of everything else, which index.html
# names: web/'s style and scripts, xterm.js, its style and its fit addon
# from web/node_modules (npm ci, which script/bootstrap runs), and the
# module asyncified by binaryen's wasm-opt so that its reads can wait in a
# page. A new build is a new folder, so a browser that has cached an older
# one never mixes the two; the build removes what older builds left.
# It loads nothing from elsewhere. web-package.json beside the page says
# what the page's ZIP holds, for `cmake/sbom.py web-zip`, which zips it and
# writes its SBOM: the page, the module's runtime libraries, and the npm
# packages copied into the page, each with the files taken from it
# (npm_files below), in the versions web/package-lock.json pins.
#
# Run as a script (cmake -P, by the build below) it lays out the page:
#   cmake -DPAGE=dir -DINDEX=index.html -DFILES=file;file... -P web.cmake
if(CMAKE_SCRIPT_MODE_FILE)
    set(contents "")
    foreach(file IN LISTS FILES)
        get_filename_component(name "${file}" NAME)
        file(SHA256 "${file}" sha)
        string(APPEND contents "${name} ${sha}\n")
    endforeach()
    string(SHA256 hash "${contents}")
    string(SUBSTRING "${hash}" 0 16 hash)
    # What an older build left, a folder or a file of another layout, goes.
    file(GLOB entries LIST_DIRECTORIES true "${PAGE}/*")
    list(REMOVE_ITEM entries "${PAGE}/${hash}" "${PAGE}/index.html" "${PAGE}/NOTICES")
    if(entries)
        file(REMOVE_RECURSE ${entries})
    endif()
    file(REMOVE_RECURSE "${PAGE}/${hash}")
    file(COPY ${FILES} DESTINATION "${PAGE}/${hash}")
    set(FILES "${hash}")
    configure_file("${INDEX}" "${PAGE}/index.html" @ONLY)
    return()
endif()

find_program(WASM_OPT wasm-opt)
if(NOT WASM_OPT)
    message(FATAL_ERROR "The web page needs wasm-opt, from binaryen: script/bootstrap installs it")
endif()
set(xterm "${PROJECT_SOURCE_DIR}/web/node_modules/@xterm/xterm")
set(fit "${PROJECT_SOURCE_DIR}/web/node_modules/@xterm/addon-fit")
if(NOT EXISTS "${xterm}/lib/xterm.mjs" OR NOT EXISTS "${fit}/lib/addon-fit.mjs")
    message(FATAL_ERROR "The web page needs xterm.js and its fit addon in web/node_modules: script/bootstrap installs them (npm ci)")
endif()

# The page's files from npm packages, each as package:path in the package.
set(npm_files @xterm/xterm:lib/xterm.mjs @xterm/xterm:css/xterm.css @xterm/addon-fit:lib/addon-fit.mjs)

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
# The page's folder in its ZIP and the ZIP's name, as the release names them.
include("${CMAKE_CURRENT_LIST_DIR}/linux-builds.cmake")
script_helper(web_folder artifact_name web-folder "${PROJECT_VERSION}")
script_helper(web_zip artifact_name web-zip "${PROJECT_VERSION}")
file(WRITE "${PROJECT_BINARY_DIR}/web-package.json"
    "{\"project\": \"${PROJECT_NAME}\", \"version\": \"${PROJECT_VERSION}\",\n"
    " \"folder\": \"${web_folder}\", \"archive\": \"${web_zip}\",\n"
    " \"page\": \"${page}\", \"program\": \"program-of-the-year.wasm\",\n"
    " \"runtimes\": \"${PROGRAM_OF_THE_YEAR_RUNTIMES}\",\n"
    " \"lockfile\": \"${PROJECT_SOURCE_DIR}/web/package-lock.json\",\n"
    " \"npm\": [${npm_json}]}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/package-lock.json")

foreach(source IN ITEMS web/style.css web/main.js web/wasi.js ${npm_sources})
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
    list(APPEND page_files "${source}")
endforeach()

# The module as the release ships it, asyncified: fd_read is the one import
# that may wait, unwinding the module while the page waits for a line.
# Optimised first, the module grows by half, not threefold.
set(module "${PROJECT_BINARY_DIR}/web-module/program-of-the-year.wasm")
add_custom_command(OUTPUT "${module}"
    COMMAND "${WASM_OPT}" -O2 --asyncify --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read
            "$<TARGET_FILE:program-of-the-year>" -o "${module}"
    DEPENDS program-of-the-year)
list(APPEND page_files "${module}")

add_custom_command(OUTPUT "${page}/index.html"
    COMMAND "${CMAKE_COMMAND}" "-DPAGE=${page}" "-DINDEX=${PROJECT_SOURCE_DIR}/web/index.html"
            "-DFILES=${page_files}" -P "${CMAKE_CURRENT_LIST_FILE}"
    DEPENDS "${PROJECT_SOURCE_DIR}/web/index.html" ${page_files} "${CMAKE_CURRENT_LIST_FILE}"
    VERBATIM)

# The module's notices, then the licences of xterm.js and its fit addon.
file(READ "${PROJECT_BINARY_DIR}/NOTICES" module_notices)
set(npm_notices "")
foreach(package IN ITEMS xterm fit)
    file(READ "${${package}}/LICENSE" licence)
    file(READ "${${package}}/package.json" package_json)
    string(JSON version GET "${package_json}" version)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${${package}}/LICENSE" "${${package}}/package.json")
    set(${package}_version "${version}")
    set(${package}_licence "${licence}")
endforeach()
file(WRITE "${page}/NOTICES"
    "${module_notices}\n\n"
    "8. xterm.js (web page)\n"
    "============================================================================\n\n"
    "The page runs the program at a terminal drawn by xterm.js ${xterm_version}\n"
    "(npm package @xterm/xterm; xterm.mjs and xterm.css), under the MIT licence:\n\n"
    "${xterm_licence}\n\n"
    "9. xterm.js's fit addon (web page)\n"
    "============================================================================\n\n"
    "The terminal takes the size of its box through xterm.js's fit addon\n"
    "${fit_version} (npm package @xterm/addon-fit; addon-fit.mjs), under the MIT\n"
    "licence:\n\n"
    "${fit_licence}")

add_custom_target(web ALL DEPENDS "${page}/index.html" "${page}/NOTICES")
