#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The documents' generated blocks, each made from its data: a block stands,
# wherever a document has it, between a line `<!-- NAME: made by
# script/update-docs ... -->` and a line `<!-- end NAME -->`. The blocks:
#   papers   which documents each artifact holds, from cmake/documents.cmake
#            (the Debian package leaves out not_in_deb, the RPMs mark the
#            licences as such, the container image holds the licences alone)
#   generated.sh write SOURCE CMAKE   writes every block anew
#   generated.sh check SOURCE CMAKE   changes nothing; fails naming each block
#                                     that is not current, and the command
# script/update-docs writes them; docs.generated checks them.
set -euo pipefail
mode=$1 source=$2 cmake=$3
# shellcheck source=script/helpers.sh
source "$source/script/helpers.sh"
cd "$source"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

part() { "$cmake" -DDOCUMENTS="$1" -P cmake/documents.cmake | sed '/^$/d'; } # part of cmake/documents.cmake
# shellcheck disable=SC2016 # the backquotes are Markdown's
codes() { sed 's/.*/`&`/' | paste -sd ',' | sed 's/,/, /g'; } # names, one a line
papers() {
    local every static not_in_deb licences
    every=$(part every) static=$(part static) not_in_deb=$(part not_in_deb) licences=$(part licences)
    echo '| what you receive | the documents it holds, by their names in the source |'
    echo '| --- | --- |'
    echo "| the Debian package, in \`/usr/share/doc/program-of-the-year\` | $(grep -vxF "$not_in_deb" <<<"$every" | codes), and Debian's \`copyright\` and \`changelog\` |"
    echo "| the Linux tarballs, the Windows ZIP and the WebAssembly tarball | $(printf '%s\n' "$every" "$static" | codes) |"
    echo "| the RPMs | $(printf '%s\n' "$every" "$static" | grep -vxF "$licences" | codes) as documents, $(codes <<<"$licences") as licences |"
    echo "| the container image, in \`/usr/share/doc/program-of-the-year\` | $(codes <<<"$licences") |"
}

# Each document's blocks written anew into a copy: the block's lines
# between its markers are what its maker prints, between blank lines.
stale=() count=0
for document in README.md docs/*.md HACKING.md release/README.md NEWS.md; do
    [ -f "$document" ] || continue
    names=$(sed -n 's/^<!-- \([a-z-]*\): made by script\/update-docs.* -->$/\1/p' "$document")
    [ -n "$names" ] || continue
    cp "$document" "$work/copy"
    for name in $names; do
        count=$((count + 1))
        declare -F "$name" >/dev/null || fail "$document: no maker of the block $name"
        grep -qx "<!-- end $name -->" "$work/copy" || fail "$document: the block $name has no line <!-- end $name -->"
        { echo; "$name"; echo; } >"$work/block"
        awk -v name="$name" -v block="$work/block" '
            $0 ~ "^<!-- " name ": made by script/update-docs" { print; while ((getline line < block) > 0) print line; skip = 1; next }
            $0 == "<!-- end " name " -->" { skip = 0 }
            !skip' "$work/copy" >"$work/written"
        if ! cmp -s "$work/copy" "$work/written"; then
            stale+=("$document:$(grep -n "^<!-- $name: made by" "$work/copy" | cut -d: -f1): the block $name"$'\n'"$(diff "$work/copy" "$work/written" || true)")
        fi
        cp "$work/written" "$work/copy"
    done
    if [ "$mode" = write ] && ! cmp -s "$document" "$work/copy"; then
        cp "$work/copy" "$document"
        echo "script/update-docs: wrote $document"
    fi
done
if [ "$mode" = check ]; then
    [ ${#stale[@]} -eq 0 ] || fail "these generated blocks are not what their data makes: run script/update-docs"$'\n'"$(printf '%s\n' "${stale[@]}")"
    [ "$count" -gt 0 ] || fail "the documents have no generated block"
    echo "the documents' $count generated blocks are current"
fi
