# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# What the toolchain files share: Debian's cross compiler for `cross_triplet`
# (g++-<triplet>, as linux_build_packages in script/helpers.sh names it)
# and the libraries for it in
# /usr/<triplet>. The file that includes this one sets CMAKE_SYSTEM_NAME,
# CMAKE_SYSTEM_PROCESSOR (on Linux as `uname -m` names it there) and
# `cross_triplet`.
set(CMAKE_CXX_COMPILER ${cross_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
