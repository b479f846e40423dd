# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# 32-bit x86 Linux (Debian's i386), with Debian's cross
# compiler, package g++-i686-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(cross_triplet i686-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/cross.cmake")
