#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the Windows ZIP: its files; its program by windows-program-test.sh
# (a 32-bit console PE, its imports, hardening, checksum, version resource
# and manifest, as pefile reads them, and its certificate table where it is
# signed); its signature, with CHECK_WINDOWS_CERT, by that certificate, as
# authenticode.sh's check_signature checks it (osslsigncode verify -CAfile,
# its signing time SOURCE_DATE_EPOCH, and a byte of the code changed failing),
# or, without it, only said to be there or not; its NOTICES naming what
# MinGW-w64 links; and the dialogue suite against the program under Wine,
# through the test build's launcher, whose server it stops at the end.
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
# shellcheck source=release/signing/authenticode.sh
source "$release_room/signing/authenticode.sh"
need_tools "the Windows ZIP's checks" i686-w64-mingw32-objdump:binutils-mingw-w64-i686 \
    i686-w64-mingw32-g++:g++-mingw-w64-i686 python3/pefile:python3-pefile osslsigncode:osslsigncode wine:wine
wine_run=$test_build/windows-wine-run
trap '"$wine_run" --stop-server; rm -rf "$work"' EXIT
zip=$(artifact_name win32-zip "$version")
top=$(artifact_name win32-zip-folder "$version")
mapfile -t expected < <(windows_tree "$top" "${documents[@]}" "${static_documents[@]}")
expect_files "$(cd "$work" && cmake -E tar tf "$dist/$zip")" "${expected[@]}"
(cd "$work" && cmake -E tar xf "$dist/$zip")
program=$work/$top/program-of-the-year.exe
certificate=${CHECK_WINDOWS_CERT:-}
if [ -n "$certificate" ]; then
    "$tests/builds/windows-program-test.sh" i686-w64-mingw32-objdump "$program" "$version" --signed
    check_signature "$program" "$certificate" "$epoch"
elif is_signed "$program"; then
    "$tests/builds/windows-program-test.sh" i686-w64-mingw32-objdump "$program" "$version" --signed
    echo "$zip: its program is signed; its signature is not checked (no certificate given)"
else
    "$tests/builds/windows-program-test.sh" i686-w64-mingw32-objdump "$program" "$version" --unsigned
    echo "$zip: its program is not signed"
fi
"$tests/builds/notices-test.sh" "$work/$top/NOTICES" i686-w64-mingw32-g++
"$wine_run" --start-server
run_dialogue "$dialogue_test" "$program" --launcher="$wine_run" --windows
