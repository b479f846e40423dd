# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The build's options, each with what it does: all of them but two, the
# triplet of a Linux cross build and its processor, which
# cmake/linux-cross.cmake reads.

# A user's build is the program and its install rules alone. The tests, the
# other builds they run against and the packaging checks come only when a
# developer asks for them (the dev and sanitize presets do).
option(PROGRAM_OF_THE_YEAR_DEVELOPER_MODE "Build the test suite and the developer targets" OFF)

# A static program starts in a fraction of the instructions: most of a
# dynamic one's run is the loader binding the C++ runtime.
option(PROGRAM_OF_THE_YEAR_STATIC "Link the program statically" ON)

# Off where a distribution brings its own flags (Debian's dpkg-buildflags)
# or where sanitizers do the checking (cmake/hardening.cmake).
option(PROGRAM_OF_THE_YEAR_HARDENING "Build with the compiler's and linker's hardening options" ON)

# The compiler's warnings, as errors (cmake/warnings.cmake).
option(PROGRAM_OF_THE_YEAR_WARNINGS "Compile with the compiler's warnings, as errors" OFF)

# In developer mode: the program built for other compilers, libraries and
# systems, each under the same tests (test/other-builds.cmake).
option(PROGRAM_OF_THE_YEAR_TEST_OTHER_BUILDS
       "Build the program for other compilers, libraries and systems, and test each" ON)

# For the WebAssembly build (cmake/wasi.cmake): also the web page that runs
# the module at a terminal (cmake/web.cmake), from web/ and the npm packages
# script/bootstrap installs there.
option(PROGRAM_OF_THE_YEAR_WEB "Build the web page that runs the WebAssembly module" OFF)
