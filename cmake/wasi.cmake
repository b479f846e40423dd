# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# WebAssembly for WASI (preview 1): one module for any system with a WASI
# runtime, made by Debian's Clang with wasi-libc, LLVM's libc++ for wasm32
# and lld (packages clang, wasi-libc, libc++-dev-wasm32,
# libclang-rt-dev-wasm32, lld). libc++ for wasm32 is built without
# exceptions, which the program does not use. Where binaryen's wasm-opt is
# installed, Clang runs it on the linked module, which comes out a sixth
# smaller; the suite and the release have it.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# CMake 3.25 has no platform file for WASI: this folder's Platform/WASI.cmake
# is one. Later CMake has its own, which names no suffix, and prefers it.
list(APPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")
set(CMAKE_EXECUTABLE_SUFFIX_CXX .wasm)

set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
