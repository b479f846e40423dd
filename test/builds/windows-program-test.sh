#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the Windows program as Windows will see it: a 32-bit x86 console
# executable that needs only Windows' own DLLs, loads at a random address
# with a non-executable stack and heap, and carries the project's version
# and an application manifest.
#   windows-program-test.sh OBJDUMP PROGRAM VERSION
#   windows-program-test.sh --dlls      prints the DLLs it allows, one a line
set -euo pipefail
# Windows' own DLLs, the only ones the program may import; ADVAPI32 gives
# the stack protector its random canary.
windows_dlls=(KERNEL32.dll ADVAPI32.dll msvcrt.dll)
if [ "${1:-}" = --dlls ]; then
    printf '%s\n' "${windows_dlls[@]}"
    exit 0
fi
objdump=$1 program=$2 version=$3

# shellcheck source=script/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../script/helpers.sh"
failing() { fail "$program: $*"; }

headers=$("$objdump" -p "$program") || failing "$objdump -p failed"
grep -q 'file format pei-i386' <<<"$headers" || failing "not a PE32 executable for Intel 80386"
grep -qE 'Subsystem[[:space:]]+0*3[[:space:]]+\(Windows CUI\)' <<<"$headers" || failing "not a console program"

imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | sort -u)
[ -n "$imports" ] || failing "no imports found"
unexpected=$(grep -vxiF "$(printf '%s\n' "${windows_dlls[@]}")" <<<"$imports" || true)
[ -z "$unexpected" ] || failing "imports DLLs other than Windows' own: $unexpected"

characteristics=$(sed -n '/^DllCharacteristics/,/^[^[:space:]]/p' <<<"$headers")
for flag in DYNAMIC_BASE NX_COMPAT; do
    grep -qw "$flag" <<<"$characteristics" || failing "DllCharacteristics lacks $flag (ASLR, DEP)"
done

# The stack protector in the program's own code, its main function (where
# the dialogue is), while the symbols are there to find it.
if grep -q '\.text' <<<"$("$objdump" -t "$program")"; then
    main=$("$objdump" -d --disassemble=_main "$program")
    grep -q '<___stack_chk_fail>' <<<"$main" || failing "_main does not call ___stack_chk_fail: no stack protector"
fi

# The version resource is UTF-16: each name, then its value.
strings=$(wrestool -x --raw --type=16 "$program" | strings -el) || failing "no version resource"
value() { awk -v name="$1" 'found { print; exit } $0 == name { found = 1 }' <<<"$strings"; }
for field in FileVersion ProductVersion; do
    [ "$(value "$field")" = "$version" ] || failing "$field is '$(value "$field")', not $version"
done
[ "$(value ProductName)" = program-of-the-year ] || failing "ProductName is '$(value ProductName)'"
[ "$(value OriginalFilename)" = program-of-the-year.exe ] || failing "OriginalFilename is '$(value OriginalFilename)'"
for field in FileDescription LegalCopyright; do
    [ -n "$(value "$field")" ] || failing "no $field"
done

manifest=$(wrestool -x --raw --type=24 --name=1 "$program") || failing "no application manifest"
grep -q 'level="asInvoker"' <<<"$manifest" || failing "the manifest does not run the program asInvoker"
# Windows 7, 8, 8.1, and 10 and 11.
for os in 35138b9a-5d96-4fbd-8e2d-a2440225f93a 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 \
    1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
    grep -qi "supportedOS Id=\"{$os}\"" <<<"$manifest" || failing "the manifest lacks supportedOS $os"
done

echo "$program: PE32 console program; imports $(paste -sd " " <<<"$imports"); DYNAMIC_BASE NX_COMPAT; version $version; manifest asInvoker"
