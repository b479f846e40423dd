#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# CMake's reader of the list of Linux builds (cmake/linux-builds.cmake) and
# the scripts' (script/helpers.sh) take the same rows, and refuse a
# malformed one with the same message, one table row a case.
#   linux-builds-test.sh CMAKE SOURCE
set -euo pipefail
cmake=$1 source=$2
# shellcheck source=script/helpers.sh
source "$source/script/helpers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

good='arm64 aarch64-linux-gnu aarch64 AArch64 qemu-aarch64 yes -'
# name          | the list's rows (\n between them)          | the message expected, or nothing
cases="a list of good rows|# a comment\n$good\n\ni386 i686-linux-gnu i686 Intel_80386 - no bookworm|
3 columns|$good\nmips mips-linux-gnu mips|line 2: 3 columns, not 7: mips mips-linux-gnu mips
8 columns|$good x|line 1: 8 columns, not 7: $good x"

cat >"$work/read.cmake" <<EOF_CMAKE
include("$source/cmake/linux-builds.cmake")
read_linux_builds(archs)
foreach(arch IN LISTS archs)
    message(STATUS "\${arch} \${linux_build_\${arch}_triplet} \${linux_build_\${arch}_missing_on}")
endforeach()
EOF_CMAKE

failures=0
while IFS='|' read -r name rows message; do
    printf '%b\n' "$rows" >"$work/list.txt"
    export LINUX_BUILDS_LIST=$work/list.txt
    shell_status=0 cmake_status=0
    shell=$(bash "$source/script/helpers.sh" linux_build_rows 2>&1) || shell_status=$?
    from_cmake=$("$cmake" -P "$work/read.cmake" 2>&1) || cmake_status=$?
    if [ -z "$message" ]; then
        if [ "$shell_status" -ne 0 ] || [ "$cmake_status" -ne 0 ]; then
            echo "FAIL $name: refused: $shell $from_cmake"
            failures=$((failures + 1))
            continue
        fi
        # The same architectures, triplets and releases, in the same order.
        shell_rows=$(awk '{ print $1, $2, ($7 == "-" ? "" : $7) }' <<<"$shell" | sed 's/ $//')
        cmake_rows=$(sed -n 's/^-- //p' <<<"$from_cmake" | sed 's/ $//')
        [ "$shell_rows" = "${cmake_rows}" ] || { echo "FAIL $name: the shell reads"$'\n'"$shell_rows"$'\n'"CMake reads"$'\n'"$cmake_rows"; failures=$((failures + 1)); continue; }
    else
        expected="cmake/linux-builds.txt, $message"
        if [ "$shell_status" -eq 0 ] || [[ $shell != *"$expected"* ]] ||
            [ "$cmake_status" -eq 0 ] || [[ $from_cmake != *"$expected"* ]]; then
            echo "FAIL $name: expected both to refuse it with '$expected'; the shell said ($shell_status): $shell; CMake said ($cmake_status): $from_cmake"
            failures=$((failures + 1))
            continue
        fi
    fi
    echo "ok $name"
done <<<"$cases"
[ "$failures" -eq 0 ] || fail "$failures of the readers' cases failed"
echo "both readers take and refuse the same rows of the list of Linux builds"
