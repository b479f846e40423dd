#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The notices that go with a static program name the runtime libraries
# COMPILER links, with its options, in the versions its Debian packages
# have, and no other version of them anywhere:
#   notices-test.sh NOTICES COMPILER [OPTION...]
set -euo pipefail
notices=$1
shift
compiler="$*"
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=script/helpers.sh
source "$here/../script/helpers.sh"

[ -f "$notices" ] || fail "no $notices"
linked=$(sh "$here/../cmake/runtime-versions.sh" "$@")
while IFS= read -r line; do
    grep -qxF -- "$line" "$notices" ||
        fail "$notices does not name, as $compiler links it:"$'\n'"$line"$'\n'"It names:"$'\n'"$(grep -E '^    lib' "$notices")"
done <<<"$linked"

# A version written by hand in the text, such as "GNU C Library 2.36", must
# be the one linked.
version_of() { awk -v library="$1" '$1 == library { print $3 }' <<<"$linked"; }
check_mentions() { # pattern of the name, the version linked
    local mention version
    [ -n "$2" ] || return 0 # that library is not linked
    while read -r mention; do
        [ -n "$mention" ] || continue
        version=${mention##* }
        [[ $2 == "$version" || $2 == "$version".* || $2 == "$version"-* ]] ||
            fail "$notices says '$mention', but $compiler links version $2"
    done < <(grep -oE "$1 [0-9][0-9.]*[0-9]" "$notices" || true)
}
check_mentions '(GNU C Library|glibc)' "$(version_of libc.a)"
check_mentions 'GCC' "$(version_of libstdc++.a)"
check_mentions 'MinGW-w64 runtime' "$(version_of libmingwex.a)"
echo "$notices names the runtime libraries $compiler links, in their versions"
