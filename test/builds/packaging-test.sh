#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the program as a user receives it: installed, or from a package.
# Each check puts the files where they belong and runs the program found
# there through the dialogue tests.
#
#   packaging-test.sh install BUILD WORK DIALOGUE_TEST
#   packaging-test.sh tgz     BUILD WORK DIALOGUE_TEST
#   packaging-test.sh zip     BUILD WORK DIALOGUE_TEST LAUNCHER
set -euo pipefail

check=$1 build=$2 work=$3
dialogue_test=$4
rm -rf "$work"
mkdir -p "$work"

# shellcheck source=release/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../release/checks.sh"

package() { # generator, file ending; prints the package's path
    cpack -G "$1" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
        { cat "$work/cpack.log" >&2; fail "cpack -G $1"; }
    find "$work" -maxdepth 1 -type f -name "*.$2"
}

version=$(cache_value "$build" CMAKE_PROJECT_VERSION)
read_documents
if [[ $(cache_value "$build" PROGRAM_OF_THE_YEAR_FORM) == static* ]]; then documents+=("${static_documents[@]}"); fi

case $check in
install)
    cmake --install "$build" --prefix "$work/prefix" >/dev/null
    mapfile -t expected < <(linux_tree . "${documents[@]}")
    expect_files "$(cd "$work/prefix" && find . -type f | sort)" "${expected[@]}"
    run_dialogue "$dialogue_test" "$work/prefix/bin/program-of-the-year"
    ;;
tgz)
    tarball=$(package TGZ tar.gz)
    cpu=$(cpu_of "$(dpkg --print-architecture)")
    top=$(artifact_name linux-tarball-folder "$version" "$cpu")
    name=$(artifact_name linux-tarball "$version" "$cpu")
    [ "$(basename "$tarball")" = "$name" ] || fail "the tarball is $tarball, not $name"
    mapfile -t expected < <(linux_tree "$top" "${documents[@]}")
    expect_files "$(tar -tzf "$tarball")" "${expected[@]}"
    tar -xzf "$tarball" -C "$work"
    run_dialogue "$dialogue_test" "$work/$top/bin/program-of-the-year"
    ;;
zip)
    launcher=$5
    zip=$(package ZIP zip)
    top=$(artifact_name win32-zip-folder "$version")
    name=$(artifact_name win32-zip "$version")
    [ "$(basename "$zip")" = "$name" ] || fail "the ZIP is $zip, not $name"
    mapfile -t expected < <(windows_tree "$top" "${documents[@]}")
    expect_files "$(cd "$work" && cmake -E tar tf "$zip")" "${expected[@]}"
    (cd "$work" && cmake -E tar xf "$zip")
    run_dialogue "$dialogue_test" "$work/$top/program-of-the-year.exe" --launcher="$launcher" --windows
    ;;
*)
    fail "unknown check $check"
    ;;
esac
