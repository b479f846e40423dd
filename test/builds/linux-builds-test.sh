#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# CMake's reader of the list of Linux builds (cmake/linux-builds.cmake), the
# toolchain file's (cmake/linux-cross.cmake, which reads it where it is not
# given the processor) and the scripts' (script/helpers.sh) take the same
# rows, and refuse a malformed one with the same message, one table row a
# case; the toolchain file given the processor, and the scripts after their
# first read, read the list no more.
#   linux-builds-test.sh CMAKE SOURCE
set -euo pipefail
cmake=$1 source=$2
# shellcheck source=script/helpers.sh
source "$source/script/helpers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

good='arm64 aarch64-linux-gnu aarch64 AArch64 qemu-aarch64 yes - linux/arm64/v8'
# name          | the list's rows (\n between them)          | the message expected, or nothing
cases="a list of good rows|# a comment\n$good\n\ni386 i686-linux-gnu i686 Intel_80386 - no bookworm -|
3 columns|$good\nmips mips-linux-gnu mips|line 2: 3 columns, not 8: mips mips-linux-gnu mips
9 columns|$good x|line 1: 9 columns, not 8: $good x
shipped without a platform|${good% *} -|line 1: shipped, with no OCI platform (linux/ARCHITECTURE[/VARIANT]): ${good% *} -"

cat >"$work/read.cmake" <<EOF_CMAKE
include("$source/cmake/linux-builds.cmake")
read_linux_builds(archs)
foreach(arch IN LISTS archs)
    message(STATUS "\${arch} \${linux_build_\${arch}_triplet} \${linux_build_\${arch}_missing_on}")
endforeach()
EOF_CMAKE
# The toolchain file, read as a script, for the triplet of the good row.
cat >"$work/toolchain.cmake" <<EOF_CMAKE
include("$source/cmake/linux-cross.cmake")
message(STATUS "\${CMAKE_SYSTEM_PROCESSOR}")
EOF_CMAKE
toolchain() { # cmake options...
    "$cmake" -DPROGRAM_OF_THE_YEAR_TRIPLET=aarch64-linux-gnu "$@" -P "$work/toolchain.cmake" 2>&1
}

failures=0
while IFS='|' read -r name rows message; do
    printf '%b\n' "$rows" >"$work/list.txt"
    export LINUX_BUILDS_LIST=$work/list.txt
    shell_status=0 cmake_status=0 toolchain_status=0
    shell=$(bash "$source/script/helpers.sh" linux_build_rows 2>&1) || shell_status=$?
    from_cmake=$("$cmake" -P "$work/read.cmake" 2>&1) || cmake_status=$?
    from_toolchain=$(toolchain) || toolchain_status=$?
    if [ -z "$message" ]; then
        if [ "$shell_status" -ne 0 ] || [ "$cmake_status" -ne 0 ] || [ "$toolchain_status" -ne 0 ]; then
            echo "FAIL $name: refused: $shell $from_cmake $from_toolchain"
            failures=$((failures + 1))
            continue
        fi
        # The same architectures, triplets and releases, in the same order.
        shell_rows=$(awk '{ print $1, $2, ($7 == "-" ? "" : $7) }' <<<"$shell" | sed 's/ $//')
        cmake_rows=$(sed -n 's/^-- //p' <<<"$from_cmake" | sed 's/ $//')
        [ "$shell_rows" = "${cmake_rows}" ] || { echo "FAIL $name: the shell reads"$'\n'"$shell_rows"$'\n'"CMake reads"$'\n'"$cmake_rows"; failures=$((failures + 1)); continue; }
        # The toolchain file's processor is the row's.
        shell_processor=$(awk '$2 == "aarch64-linux-gnu" { print $3 }' <<<"$shell")
        [ "$from_toolchain" = "-- $shell_processor" ] || { echo "FAIL $name: the toolchain file reads the processor $from_toolchain, the shell $shell_processor"; failures=$((failures + 1)); continue; }
    else
        expected="cmake/linux-builds.txt, $message"
        if [ "$shell_status" -eq 0 ] || [[ $shell != *"$expected"* ]] ||
            [ "$cmake_status" -eq 0 ] || [[ $from_cmake != *"$expected"* ]] ||
            [ "$toolchain_status" -eq 0 ] || [[ $from_toolchain != *"$expected"* ]]; then
            echo "FAIL $name: expected all to refuse it with '$expected'; the shell said ($shell_status): $shell; CMake said ($cmake_status): $from_cmake; the toolchain file said ($toolchain_status): $from_toolchain"
            failures=$((failures + 1))
            continue
        fi
        # Given the processor, the toolchain file does not read the list.
        from_toolchain=$(toolchain -DPROGRAM_OF_THE_YEAR_PROCESSOR=aarch64) ||
            { echo "FAIL $name: the toolchain file, given the processor, read the list: $from_toolchain"; failures=$((failures + 1)); continue; }
    fi
    echo "ok $name"
done <<<"$cases"
# The scripts read the list once a run: after the first read, lookups in
# subshells take its rows, though the file has changed since.
printf '%s\n' "$good" >"$work/list.txt"
export LINUX_BUILDS_LIST=$work/list.txt
read_linux_builds
echo "$good x" >"$LINUX_BUILDS_LIST"
looked_up="$(triplet_of arm64) $(cpu_of arm64) $(shipped_architectures) $(packages_for cross-build arm64 | tail -n 1)" ||
    true
if [ "$looked_up" = "aarch64-linux-gnu aarch64 arm64 g++-aarch64-linux-gnu" ]; then
    echo "ok read once a run"
else
    echo "FAIL read once a run: the lookups after the first read found: $looked_up"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || fail "$failures of the readers' cases failed"
echo "the readers take and refuse the same rows of the list of Linux builds"
