#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks that a Linux program is built in the form named, hardened:
#   elf-test.sh static-pie PROGRAM [OPTIONS]   a static PIE: position
#                                              independent, no interpreter,
#                                              no imports
#   elf-test.sh static PROGRAM [OPTIONS]       static, at a fixed address, where
#                                              the C library has no static PIE
#   elf-test.sh pie PROGRAM [OPTIONS]          a dynamic PIE
#   elf-test.sh dynamic PROGRAM [OPTIONS]      dynamically linked, and nothing
#                                              more: the plain program of a
#                                              toolchain that takes no hardening
# The three hardened forms: RELRO, immediate binding where anything is
# bound, no executable stack, and the stack protector in the program's own
# code, its main function (where the dialogue is), seen in the disassembly
# while the program has its symbols, or, stripped, in the imports of a
# dynamic PIE.
# OPTIONS: --machine=NAME, the architecture as readelf names it (Intel
# 80386), when it matters; --objdump=PATH, an objdump that reads the
# program's architecture (default: objdump); --object=PATH, the object file
# of main, whose relocations name what main calls where the program's
# disassembly cannot: on MIPS a call goes through a register loaded from the
# GOT.
set -euo pipefail
kind=$1 program=$2
shift 2
machine='' objdump=objdump object=''
for option in "$@"; do
    case $option in
    --machine=*) machine=${option#*=} ;;
    --objdump=*) objdump=${option#*=} ;;
    --object=*) object=${option#*=} ;;
    *) echo "elf-test.sh: unknown option $option" >&2; exit 2 ;;
    esac
done
# shellcheck source=script/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../script/helpers.sh"

header=$(readelf -hW "$program") || fail "$program: not an ELF file"
segments=$(readelf -lW "$program")
dynamic=$(readelf -dW "$program")
type=$(awk '$1 == "Type:" { print $2 }' <<<"$header")

if [ -n "$machine" ]; then
    grep -qE "^ *Machine: +$machine\$" <<<"$header" || fail "$program: not built for $machine"
fi
if [ "$kind" = dynamic ]; then
    grep -qE '^ *INTERP ' <<<"$segments" || fail "$program: no interpreter: not dynamically linked"
    grep -q '(NEEDED)' <<<"$dynamic" || fail "$program: needs no shared library: not dynamically linked"
    echo "$program: dynamic ($type)"
    exit 0
fi

if [ "$kind" = static ]; then
    [ "$type" = EXEC ] || fail "$program: not a program at a fixed address (type is $type, not EXEC)"
    # Nothing to bind: a static program at a fixed address has no dynamic
    # section at all.
    ! grep -qE '^ *DYNAMIC ' <<<"$segments" || fail "$program: has a dynamic section: not statically linked"
else
    [ "$type" = DYN ] || fail "$program: not position independent (type is $type, not DYN)"
    grep -qE '\(FLAGS\) +.*BIND_NOW|\(FLAGS_1\) +.*NOW' <<<"$dynamic" ||
        fail "$program: no BIND_NOW: RELRO is only partial"
fi
grep -qE '^ *GNU_RELRO ' <<<"$segments" || fail "$program: no RELRO segment"
stack=$(awk '$1 == "GNU_STACK" { print $(NF - 1) }' <<<"$segments")
[ -n "$stack" ] || fail "$program: no GNU_STACK segment: the stack would be executable"
[[ $stack != *E* ]] || fail "$program: executable stack ($stack)"

case $kind in
static | static-pie)
    ! grep -qE '^ *INTERP ' <<<"$segments" || fail "$program: has an interpreter: not statically linked"
    ! grep -q '(NEEDED)' <<<"$dynamic" || fail "$program: needs shared libraries"
    ;;
pie)
    grep -qE '^ *INTERP ' <<<"$segments" || fail "$program: no interpreter: not dynamically linked"
    ;;
*)
    fail "unknown kind $kind"
    ;;
esac

# The canary: a static program holds libc's own calls of the failure
# handler whatever the build, so only the program's main function tells.
if grep -qE ' \.symtab ' <<<"$(readelf -SW "$program")"; then
    main=$("$objdump" -d --disassemble=main "$program") || fail "$program: $objdump cannot read it"
    canary="canary in main"
    if ! grep -qE '<__stack_chk_fail(_local)?(@plt)?(\+0x[0-9a-f]+)?>' <<<"$main"; then
        [ -n "$object" ] || fail "$program: main does not call __stack_chk_fail: no stack protector"
        main=$("$objdump" -dr --disassemble=main "$object") || fail "$object: $objdump cannot read it"
        grep -qE '[[:space:]]R_[A-Z0-9_]+[[:space:]]+__stack_chk_fail$' <<<"$main" ||
            fail "$program: main does not call __stack_chk_fail, nor does its object $object: no stack protector"
        canary="canary in main, by its object's relocations"
    fi
elif [ "$kind" = pie ]; then
    grep -qE ' UND __stack_chk_fail(@|$)' <<<"$(readelf --dyn-syms -W "$program")" ||
        fail "$program: does not import __stack_chk_fail: no stack protector"
    canary="imports __stack_chk_fail"
else
    canary="stripped: the stack protector is checked on the build"
fi
echo "$program: hardened $kind ($type, RELRO, stack $stack, $canary)"
