#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The build a user makes, `cmake --preset release`, must need nothing but a
# compiler and CMake, and build the program alone.
#   user-build-test.sh CMAKE SOURCE WORK
set -euo pipefail
cmake=$1 source=$2 work=$3

# shellcheck source=script/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../script/helpers.sh"

rm -rf "$work"
mkdir -p "$work"
log=$work.log
# GoogleTest unfindable: a user's machine need not have it.
(cd "$source" && "$cmake" --preset release -B "$work" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON) >"$log" 2>&1 ||
    { cat "$log" >&2; fail "configure without GoogleTest"; }
"$cmake" --build "$work" >>"$log" 2>&1 || { cat "$log" >&2; fail "build"; }

built=$(cd "$work" && find . -name CMakeFiles -prune -o -type f -perm -u+x -print | sort)
[ "$built" = ./program-of-the-year ] || fail "the build made other programs than the program:"$'\n'"$built"
objects=$(cd "$work" && find . -name '*.o' | sort)
[ "$objects" = ./CMakeFiles/program-of-the-year.dir/source/main.cpp.o ] ||
    fail "the build compiled more than the program:"$'\n'"$objects"
echo "the release preset builds the program alone, without GoogleTest"
