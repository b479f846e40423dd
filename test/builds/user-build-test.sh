#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The build a user makes, docs/building.md's The program alone, must need nothing but
# what that page names: a C++17 compiler with its binutils, CMake and
# Ninja, the only programs on PATH here (and no GoogleTest); and it builds
# the program alone, and installs it.
#   user-build-test.sh CMAKE COMPILER SOURCE WORK
set -euo pipefail
cmake=$1 compiler=$2 source=$3 work=$4

# shellcheck source=script/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../script/helpers.sh"

rm -rf "$work"
mkdir -p "$work/path"
log=$work.log
# The compiler under the name CMake looks for first, and the binutils it runs.
ln -s "$(command -v "$compiler")" "$work/path/c++"
for tool in "$cmake" ninja as ld ar ranlib nm objdump objcopy strip readelf; do
    found=$(command -v "$tool") || fail "not found: $tool"
    ln -s "$found" "$work/path/${tool##*/}"
done
only_readme_tools() { env -i HOME="$work" PATH="$work/path" "$@"; }

# GoogleTest unfindable too: a user's machine need not have it.
(cd "$source" && only_readme_tools cmake --preset release -B "$work/build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON) \
    >"$log" 2>&1 || { cat "$log" >&2; fail "cmake --preset release with only a compiler, CMake and Ninja on PATH"; }
only_readme_tools cmake --build "$work/build" >>"$log" 2>&1 || { cat "$log" >&2; fail "build"; }
only_readme_tools cmake --install "$work/build" --prefix "$work/prefix" >>"$log" 2>&1 || { cat "$log" >&2; fail "install"; }
[ -x "$work/prefix/bin/program-of-the-year" ] || fail "the install put no bin/program-of-the-year in the prefix"

built=$(cd "$work/build" && find . -name CMakeFiles -prune -o -type f -perm -u+x -print | sort)
[ "$built" = ./program-of-the-year ] || fail "the build made other programs than the program:"$'\n'"$built"
objects=$(cd "$work/build" && find . -name '*.o' | sort)
[ "$objects" = ./CMakeFiles/program-of-the-year.dir/source/main.cpp.o ] ||
    fail "the build compiled more than the program:"$'\n'"$objects"
echo "docs/building.md's build builds and installs the program alone, with only a compiler, its binutils, CMake and Ninja on PATH"
