# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Windows on 32-bit x86, with Debian's MinGW-w64 cross compiler, which
# script/bootstrap installs (script/packages.txt names its package).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(cross_triplet i686-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/cross.cmake")
set(CMAKE_RC_COMPILER ${cross_triplet}-windres)
