# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The WASI platform, for cmake/wasi.cmake: a program is a .wasm module.
set(WASI 1)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
