# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The documents that go with the program, the one list of them, in four
# parts: those of every copy, from the source tree; those of a program that
# carries its runtime libraries (a static program, the WebAssembly module),
# which the build writes (cmake/notices.cmake); those of every copy that
# the Debian package leaves out, as its copyright file holds the licence;
# and those of every copy that are its licence, which the container image
# holds with a static program's (cmake/oci.py), and no other document.
# CMakeLists.txt installs them, debian/rules removes the third from the
# package, and the checks of what users receive (documents_of in
# test/package-checks.sh) expect them. Run as a script, it prints one part,
# a name a line:
#   cmake -DDOCUMENTS=every|static|not_in_deb|licence -P cmake/documents.cmake
set(documents_every README.md NEWS.md LICENSE)
set(documents_static NOTICES)
set(documents_not_in_deb LICENSE)
set(documents_licence LICENSE)

if(CMAKE_SCRIPT_MODE_FILE)
    if(NOT DOCUMENTS MATCHES "^(every|static|not_in_deb|licence)$")
        message(FATAL_ERROR "cmake/documents.cmake: DOCUMENTS is every, static, not_in_deb or licence, not '${DOCUMENTS}'")
    endif()
    list(JOIN documents_${DOCUMENTS} "\n" documents)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${documents}")
endif()
