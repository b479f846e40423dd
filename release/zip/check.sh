#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the Windows ZIP: its files; its program by windows-program-test.sh
# (a 32-bit console PE, its imports, hardening and version resource); its
# NOTICES naming what MinGW-w64 links; and the dialogue suite against the
# program under Wine, through the test build's launcher, whose server it
# stops at the end.
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
wine_run=$test_build/windows-wine-run
trap '"$wine_run" --stop-server; rm -rf "$work"' EXIT
zip=$(artifact_name win32-zip "$version")
top=$(artifact_name win32-zip-folder "$version")
mapfile -t expected < <(windows_tree "$top" "${documents[@]}" "${static_documents[@]}")
expect_files "$(cd "$work" && cmake -E tar tf "$dist/$zip")" "${expected[@]}"
(cd "$work" && cmake -E tar xf "$dist/$zip")
"$tests/builds/windows-program-test.sh" i686-w64-mingw32-objdump "$work/$top/program-of-the-year.exe" "$version"
"$tests/builds/notices-test.sh" "$work/$top/NOTICES" i686-w64-mingw32-g++
"$wine_run" --start-server
run_dialogue "$dialogue_test" "$work/$top/program-of-the-year.exe" --launcher="$wine_run" --windows
