# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# 32-bit ARM Linux, hard float (Debian's armhf), with Debian's cross
# compiler, package g++-arm-linux-gnueabihf.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(cross_triplet arm-linux-gnueabihf)
include("${CMAKE_CURRENT_LIST_DIR}/cross.cmake")
