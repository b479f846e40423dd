#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# HACKING.md's layout accounts for every file of the repository: a row names
# the file, in backquotes, or a folder that holds it (`test/`). And every
# file that takes a comment says, right after its SPDX header, what it holds.
#   layout-test.sh SOURCE
set -euo pipefail
# shellcheck source=script/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../script/helpers.sh"
cd "$1"

# The repository's own files, committed or not.
skip_unless_git_work_tree
files=$(git ls-files --cached --others --exclude-standard)
layout=$(sed -n '/^## Layout/,/^## /p' HACKING.md)
accounted() { # file
    local path=$1
    grep -qF "\`$path\`" <<<"$layout" && return 0
    while [[ $path == */* ]]; do
        path=${path%/*}
        grep -qF "\`$path/\`" <<<"$layout" && return 0
    done
    return 1
}
missing=$(while read -r file; do
    accounted "$file" || echo "$file"
done <<<"$files")
[ -z "$missing" ] || fail "HACKING.md's layout accounts for none of these, by name or by folder:"$'\n'"$missing"

# The line after the SPDX header is a comment, in the file's own syntax,
# that is not a linter's directive. Files that take no comment have their
# copyright in .reuse/dep5 instead, and no header.
headless=$(while read -r file; do
    [ -f "$file" ] || continue
    line=$(head -n 4 "$file" | grep -n -m1 "SPDX-License-Identifier" | cut -d: -f1) || continue
    next=$(sed -n "$((line + 1))p" "$file")
    case $next in
    '# shellcheck'* | '// eslint'*) echo "$file" ;;
    '#'?* | '//'?* | '/*'?* | '<!--'?* | '.\"'?* | '"""'?*) ;;
    *) echo "$file" ;;
    esac
done <<<"$files")
[ -z "$headless" ] || fail "no comment after the SPDX header says what these hold:"$'\n'"$headless"
echo "HACKING.md's layout accounts for all $(wc -l <<<"$files") files, and each that takes a comment has its header"
