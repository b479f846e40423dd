#!/usr/bin/env bash
# Checks that a Linux program is built hardened, in the form named:
#   elf-test.sh static-pie PROGRAM [MACHINE]   a static PIE: position
#                                              independent, no interpreter,
#                                              no imports
#   elf-test.sh static PROGRAM [MACHINE]       static, at a fixed address, where
#                                              the C library has no static PIE
#   elf-test.sh pie PROGRAM [MACHINE]          a dynamic PIE that imports the
#                                              stack protector's failure handler
# MACHINE, as readelf names it (Intel 80386), when the architecture matters.
# All: RELRO, immediate binding where anything is bound, no executable stack.
set -euo pipefail
kind=$1 program=$2 machine=${3:-}

fail() { echo "FAIL: $program: $*" >&2; exit 1; }

header=$(readelf -hW "$program") || fail "not an ELF file"
segments=$(readelf -lW "$program")
dynamic=$(readelf -dW "$program")

if [ -n "$machine" ]; then
    grep -qE "^ *Machine: +$machine\$" <<<"$header" || fail "not built for $machine"
fi
if [ "$kind" = static ]; then
    grep -qE '^ *Type: +EXEC ' <<<"$header" || fail "not a program at a fixed address (type is not EXEC)"
    # Nothing to bind: a static program at a fixed address has no dynamic
    # section at all.
    ! grep -qE '^ *DYNAMIC ' <<<"$segments" || fail "has a dynamic section: not statically linked"
else
    grep -qE '^ *Type: +DYN ' <<<"$header" || fail "not position independent (type is not DYN)"
    grep -qE '\(FLAGS\) +.*BIND_NOW|\(FLAGS_1\) +.*NOW' <<<"$dynamic" || fail "no BIND_NOW: RELRO is only partial"
fi
grep -qE '^ *GNU_RELRO ' <<<"$segments" || fail "no RELRO segment"
stack=$(awk '$1 == "GNU_STACK" { print $(NF - 1) }' <<<"$segments")
[ -n "$stack" ] || fail "no GNU_STACK segment: the stack would be executable"
[[ $stack != *E* ]] || fail "executable stack ($stack)"

case $kind in
static | static-pie)
    ! grep -qE '^ *INTERP ' <<<"$segments" || fail "has an interpreter: not statically linked"
    ! grep -q '(NEEDED)' <<<"$dynamic" || fail "needs shared libraries"
    ;;
pie)
    grep -qE '^ *INTERP ' <<<"$segments" || fail "no interpreter: not dynamically linked"
    readelf --dyn-syms -W "$program" | grep -qE ' UND __stack_chk_fail(@|$)' ||
        fail "does not import __stack_chk_fail: no stack protector"
    ;;
*)
    fail "unknown kind $kind"
    ;;
esac
type=$(awk '$1 == "Type:" { print $2 }' <<<"$header")
echo "$program: hardened $kind ($type, RELRO, stack $stack)"
