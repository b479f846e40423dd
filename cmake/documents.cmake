# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The documents that go with the program, the one list of them, in three
# parts: those of every copy, from the source tree (README.md and the
# pages of docs/ it links to, each of which keeps its folder where it is
# installed, as README's links name it); those of a program that
# carries its runtime libraries (a static program, the WebAssembly module),
# which the build writes (cmake/notices.cmake); and those of every copy that
# the Debian package leaves out, as its copyright file holds the licence.
# A fourth names those of the first two that are licences or notices, which
# the RPM packages mark as %license (release/rpm/make-rpm.py), the others as %doc,
# and which the container image holds beside the program, and no other
# document (script/release's oci_image gives them to release/image/oci.py).
# CMakeLists.txt installs them, debian/rules removes the third part from the
# package, and the checks of what users receive (read_documents in
# release/checks.sh) expect them. Run as a script, it prints one part,
# a name a line, or, with all, every part, `part name` a line:
#   cmake -DDOCUMENTS=every|static|not_in_deb|licences|all -P cmake/documents.cmake
set(documents_every README.md docs/verifying.md docs/contents.md docs/packages.md docs/building.md
    docs/web-page.md NEWS.md LICENSE)
set(documents_static NOTICES)
set(documents_not_in_deb LICENSE)
set(documents_licences LICENSE NOTICES)

if(CMAKE_SCRIPT_MODE_FILE)
    if(NOT DOCUMENTS MATCHES "^(every|static|not_in_deb|licences|all)$")
        message(FATAL_ERROR "cmake/documents.cmake: DOCUMENTS is every, static, not_in_deb, licences or all, not '${DOCUMENTS}'")
    endif()
    foreach(licence IN LISTS documents_licences)
        list(FIND documents_every "${licence}" in_every)
        list(FIND documents_static "${licence}" in_static)
        if(in_every EQUAL -1 AND in_static EQUAL -1)
            message(FATAL_ERROR "cmake/documents.cmake: the licence ${licence} is in neither every nor static")
        endif()
    endforeach()
    if(DOCUMENTS STREQUAL all)
        set(documents "")
        foreach(part IN ITEMS every static not_in_deb licences)
            foreach(document IN LISTS documents_${part})
                string(APPEND documents "${part} ${document}\n")
            endforeach()
        endforeach()
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo_append "${documents}")
    else()
        list(JOIN documents_${DOCUMENTS} "\n" documents)
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${documents}")
    endif()
endif()
