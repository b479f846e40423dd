#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The notices that go with a static program name the runtime libraries
# COMPILER links, with its options, in the versions its Debian packages
# have, and no other version of them anywhere; their sections are numbered
# from 1 on:
#   notices-test.sh [--npm FOLDER] NOTICES COMPILER [OPTION...]
# --npm: NOTICES is the web page's, whose last sections are one for each
# dependency of FOLDER/package.json, in the version FOLDER/package-lock.json
# pins, headed `N. <package> <version> (npm package, web page)`
# (cmake/web.cmake).
set -euo pipefail
npm_folder=""
if [ "$1" = --npm ]; then
    npm_folder=$2
    shift 2
fi
notices=$1
shift
compiler="$*"
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=script/helpers.sh
source "$here/../../script/helpers.sh"

[ -f "$notices" ] || fail "no $notices"
linked=$(sh "$here/../../release/sbom/runtime-versions.sh" "$@")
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

# The headings of the sections: a numbered line over a rule of =.
headings=$(awk 'previous ~ /^[0-9]+\. / && /^=+$/ { print previous } { previous = $0 }' "$notices")
unnumbered=$(awk '{ number = $1; sub(/\.$/, "", number) } number != NR' <<<"$headings")
[ -z "$unnumbered" ] || fail "$notices: its sections are not numbered 1, 2, ... in order:"$'\n'"$headings"
if [ -n "$npm_folder" ]; then
    pinned=$(python3 -c 'import json, sys
dependencies = json.load(open(sys.argv[1] + "/package.json"))["dependencies"]
locked = json.load(open(sys.argv[1] + "/package-lock.json"))["packages"]
for name in dependencies:
    print(name, locked["node_modules/" + name]["version"])' "$npm_folder" | LC_ALL=C sort)
    count=$(wc -l <<<"$pinned")
    last=$(tail -n "$count" <<<"$headings" | sed -n 's/^[0-9]*\. \(.*\) (npm package, web page)$/\1/p' | LC_ALL=C sort)
    [ "$last" = "$pinned" ] ||
        fail "$notices: its last sections are not one for each npm package of $npm_folder/package.json, as pinned:"$'\n'"$pinned"$'\n'"Its sections:"$'\n'"$headings"
    echo "$notices has a section for each npm package of $npm_folder/package.json, in its version"
fi
echo "$notices names the runtime libraries $compiler links, in their versions"
