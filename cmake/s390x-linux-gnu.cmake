# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# 64-bit IBM Z Linux, big-endian (Debian's s390x), with Debian's cross
# compiler, package g++-s390x-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(cross_triplet s390x-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/cross.cmake")
