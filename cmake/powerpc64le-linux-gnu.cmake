# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# 64-bit POWER Linux, little-endian (ppc64el), with Debian's cross
# compiler, package g++-powerpc64le-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(cross_triplet powerpc64le-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/cross.cmake")
