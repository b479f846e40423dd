# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The web page, in <build>/web: index.html, its notices (NOTICES.txt, as
# artifact_name web-notices names it: a name plain servers send as text,
# so the link opens it in the browser), and a folder named by
# the first 16 hex digits of a SHA-256 of everything else, which index.html
# names: web/'s scripts, the files the page takes from its npm
# packages (xterm.js, its style and its fit addon: npm_files below) in
# web/node_modules (npm ci, which script/bootstrap runs), and the module
# asyncified by binaryen's wasm-opt so that its reads can wait in a page.
# web/style.css is written into index.html, so that no style sheet holds up
# the page's first paint.
# The notices are the module's NOTICES, with each npm package's licence
# after it. A new build is a new folder, so a browser that has cached an older
# one never mixes the two; the build removes what older builds left.
# It loads nothing from elsewhere. web-package.json beside the page says
# what the page's ZIP holds, for `release/sbom/sbom.py web-zip`, which zips it and
# writes its SBOM: the page, the module's runtime libraries, and the npm
# packages copied into the page, each with the files taken from it
# (npm_files below), in the versions web/package-lock.json pins.
#
# Run as a script (cmake -P, by the build below) it lays out the page:
#   cmake -DPAGE=dir -DINDEX=index.html -DSTYLE=style.css -DNOTICES=name -DFILES=file;file... -P web.cmake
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
    list(REMOVE_ITEM entries "${PAGE}/${hash}" "${PAGE}/index.html" "${PAGE}/${NOTICES}")
    if(entries)
        file(REMOVE_RECURSE ${entries})
    endif()
    file(REMOVE_RECURSE "${PAGE}/${hash}")
    file(COPY ${FILES} DESTINATION "${PAGE}/${hash}")
    set(FILES "${hash}")
    file(READ "${STYLE}" STYLE)
    configure_file("${INDEX}" "${PAGE}/index.html" @ONLY)
    return()
endif()

find_program(WASM_OPT wasm-opt)
if(NOT WASM_OPT)
    message(FATAL_ERROR "The web page needs wasm-opt, from binaryen: script/bootstrap installs it")
endif()

# The page's npm packages are the dependencies of web/package.json, which
# web/package-lock.json pins and npm ci installs in web/node_modules;
# npm_files names the files the page takes from each, as package:path in the
# package. Each package's licence is a section of the page's notices.
set(npm_files @xterm/xterm:lib/xterm.mjs @xterm/xterm:css/xterm.css @xterm/addon-fit:lib/addon-fit.mjs)
set(npm_folder "${PROJECT_SOURCE_DIR}/web/node_modules")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/web/package.json" "${PROJECT_SOURCE_DIR}/web/package-lock.json")
file(READ "${PROJECT_SOURCE_DIR}/web/package.json" web_package)
string(JSON dependency_count ERROR_VARIABLE no_dependencies LENGTH "${web_package}" dependencies)
if(no_dependencies OR dependency_count EQUAL 0)
    message(FATAL_ERROR "web/package.json has no dependencies, the npm packages the page takes files from")
endif()
set(dependencies "")
math(EXPR last "${dependency_count} - 1")
foreach(index RANGE ${last})
    string(JSON package MEMBER "${web_package}" dependencies ${index})
    list(APPEND dependencies "${package}")
endforeach()

set(page "${PROJECT_BINARY_DIR}/web")
set(page_files "")
set(npm_sources "")
set(npm_packages "")
foreach(npm_file IN LISTS npm_files)
    string(REPLACE ":" ";" npm_file "${npm_file}")
    list(GET npm_file 0 package)
    list(GET npm_file 1 path)
    if(NOT package IN_LIST dependencies)
        message(FATAL_ERROR "cmake/web.cmake: npm_files takes ${path} from ${package}, which is no dependency of web/package.json")
    endif()
    if(NOT EXISTS "${npm_folder}/${package}/${path}")
        message(FATAL_ERROR "The web page needs ${path} of the npm package ${package} in web/node_modules: script/bootstrap installs it (npm ci)")
    endif()
    list(APPEND npm_sources "${npm_folder}/${package}/${path}")
    list(APPEND npm_packages ${package})
    get_filename_component(name "${path}" NAME)
    list(APPEND npm_files_of_${package} "${name}")
endforeach()
list(REMOVE_DUPLICATES npm_packages)
foreach(package IN LISTS dependencies)
    if(NOT package IN_LIST npm_packages)
        message(FATAL_ERROR "cmake/web.cmake: the page takes no file from ${package}, a dependency of web/package.json: name its files in npm_files")
    endif()
endforeach()
set(npm_json "")
foreach(package IN LISTS npm_packages)
    list(TRANSFORM npm_files_of_${package} PREPEND "\"" OUTPUT_VARIABLE files)
    list(TRANSFORM files APPEND "\"")
    list(JOIN files ", " files)
    list(APPEND npm_json "{\"package\": \"${package}\", \"files\": [${files}]}")
endforeach()
list(JOIN npm_json ", " npm_json)
# The page's folder in its ZIP and the ZIP's name, as the release names them.
include("${CMAKE_CURRENT_LIST_DIR}/linux-builds.cmake")
script_helper(web_folder artifact_name web-zip-folder "${PROJECT_VERSION}")
script_helper(web_zip artifact_name web-zip "${PROJECT_VERSION}")
script_helper(web_notices artifact_name web-notices "${PROJECT_VERSION}")
file(WRITE "${PROJECT_BINARY_DIR}/web-package.json"
    "{\"project\": \"${PROJECT_NAME}\", \"version\": \"${PROJECT_VERSION}\",\n"
    " \"folder\": \"${web_folder}\", \"archive\": \"${web_zip}\",\n"
    " \"page\": \"${page}\", \"program\": \"program-of-the-year.wasm\",\n"
    " \"runtimes\": \"${PROGRAM_OF_THE_YEAR_RUNTIMES}\",\n"
    " \"lockfile\": \"${PROJECT_SOURCE_DIR}/web/package-lock.json\",\n"
    " \"npm\": [${npm_json}]}\n")

foreach(source IN ITEMS web/main.js web/wasi.js ${npm_sources})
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
            "-DSTYLE=${PROJECT_SOURCE_DIR}/web/style.css" "-DNOTICES=${web_notices}" "-DFILES=${page_files}"
            -P "${CMAKE_CURRENT_LIST_FILE}"
    DEPENDS "${PROJECT_SOURCE_DIR}/web/index.html" "${PROJECT_SOURCE_DIR}/web/style.css" ${page_files}
            "${CMAKE_CURRENT_LIST_FILE}"
    VERBATIM)

# Sets `var` to `text` with its lines broken between words at 76 columns.
function(web_wrap var text)
    string(REPLACE " " ";" words "${text}")
    set(wrapped "")
    set(line "")
    foreach(word IN LISTS words)
        string(LENGTH "${line} ${word}" length)
        if(line STREQUAL "")
            set(line "${word}")
        elseif(length GREATER 76)
            string(APPEND wrapped "${line}\n")
            set(line "${word}")
        else()
            string(APPEND line " ${word}")
        endif()
    endforeach()
    set(${var} "${wrapped}${line}" PARENT_SCOPE)
endfunction()

# The module's notices, then a section for each npm package, in the order
# npm_files names them, numbered on from the module's last (a numbered
# heading over a rule of =): its name and version, the files the page takes
# from it, and its licence, by its package.json and in its own words.
file(READ "${PROJECT_BINARY_DIR}/NOTICES" notices)
string(REGEX MATCHALL "\n[0-9]+\\. [^\n]*\n=+\n" headings "\n${notices}")
if(NOT headings)
    message(FATAL_ERROR "cmake/web.cmake: ${PROJECT_BINARY_DIR}/NOTICES has no numbered section")
endif()
list(GET headings -1 heading)
string(REGEX MATCH "^\n([0-9]+)\\. [^\n]*\n(=+)" _ "${heading}")
set(section ${CMAKE_MATCH_1})
set(rule ${CMAKE_MATCH_2})
foreach(package IN LISTS npm_packages)
    file(READ "${npm_folder}/${package}/package.json" package_json)
    string(JSON version GET "${package_json}" version)
    string(JSON licence_name GET "${package_json}" license)
    file(GLOB licence_file LIST_DIRECTORIES false "${npm_folder}/${package}/LICEN[CS]E*" "${npm_folder}/${package}/licen[cs]e*")
    if(NOT licence_file)
        message(FATAL_ERROR "cmake/web.cmake: the npm package ${package} has no LICENSE file for the page's NOTICES")
    endif()
    list(GET licence_file 0 licence_file)
    file(READ "${licence_file}" licence)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${npm_folder}/${package}/package.json" "${licence_file}")
    set(files ${npm_files_of_${package}})
    list(POP_BACK files last_file)
    list(JOIN files ", " files)
    if(files)
        set(files "${files} and ${last_file}")
    else()
        set(files "${last_file}")
    endif()
    web_wrap(sentence "The page carries ${files} of this package, whose licence (SPDX: ${licence_name}) follows:")
    math(EXPR section "${section} + 1")
    string(APPEND notices "\n\n${section}. ${package} ${version} (npm package, web page)\n${rule}\n\n${sentence}\n\n${licence}")
endforeach()
file(WRITE "${page}/${web_notices}" "${notices}")

add_custom_target(web ALL DEPENDS "${page}/index.html" "${page}/${web_notices}")
