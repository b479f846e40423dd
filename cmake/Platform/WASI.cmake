# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The WASI platform, for cmake/wasi.cmake under CMake 3.25, which has none
# (later CMake sets WASI itself).
set(WASI 1)
