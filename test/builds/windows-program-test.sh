#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the Windows program as Windows will see it: a 32-bit x86 console
# executable that needs only Windows' own DLLs, loads at a random address
# with a non-executable stack and heap, has the checksum its bytes give, and
# carries the project's version and an application manifest, read by
# pefile (pe_check.py, which says what it checks, for Debian's Python, whose
# python3-pefile it is); where the symbols are there, its main function
# calls the stack protector (OBJDUMP's disassembly). A certificate table,
# where it has one, is an Authenticode signature's; --signed requires one,
# --unsigned none.
#   windows-program-test.sh OBJDUMP PROGRAM VERSION [--signed | --unsigned]
#   windows-program-test.sh --dlls      prints the DLLs it allows, one a line
set -euo pipefail
# Windows' own DLLs, the only ones the program may import; ADVAPI32 gives
# the stack protector its random canary.
windows_dlls=(KERNEL32.dll ADVAPI32.dll msvcrt.dll)
if [ "${1:-}" = --dlls ]; then
    printf '%s\n' "${windows_dlls[@]}"
    exit 0
fi
objdump=$1 program=$2 version=$3 signature=${4:-}
case $signature in '' | --signed | --unsigned) ;; *) echo "windows-program-test.sh: $signature is neither --signed nor --unsigned" >&2; exit 2 ;; esac

# shellcheck source=script/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../script/helpers.sh"
failing() { fail "$program: $*"; }

found=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/pe_check.py" "$program" "$version" \
    --dlls "${windows_dlls[@]}" ${signature:+"$signature"}) || failing "its PE file, as pe_check.py reads it"

# The stack protector in the program's own code, its main function (where
# the dialogue is), while the symbols are there to find it.
if grep -q '\.text' <<<"$("$objdump" -t "$program")"; then
    main=$("$objdump" -d --disassemble=_main "$program")
    grep -q '<___stack_chk_fail>' <<<"$main" || failing "_main does not call ___stack_chk_fail: no stack protector"
    echo "$program: _main calls ___stack_chk_fail"
fi

echo "$found"
