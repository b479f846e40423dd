# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# 64-bit RISC-V Linux (Debian's riscv64), with Debian's cross
# compiler, package g++-riscv64-linux-gnu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(cross_triplet riscv64-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/cross.cmake")
