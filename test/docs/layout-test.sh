#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# HACKING.md's layout accounts for every file of the repository: a row names
# the file, in backquotes, or a folder that holds it (`test/`); no file holds
# a merge's conflict markers; and HACKING.md has 300 lines at most. And every
# file that takes a comment says, right after its SPDX header, what it holds.
#   layout-test.sh SOURCE
set -euo pipefail
# shellcheck source=script/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../script/helpers.sh"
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

# No file holds what a merge left unresolved.
conflicted=$(while read -r file; do
    if [ -f "$file" ]; then grep -lE '^(<{7}|>{7}) ' "$file" || true; fi
done <<<"$files")
[ -z "$conflicted" ] || fail "these hold a merge's conflict markers:"$'\n'"$conflicted"

# HACKING.md stays a guide a contributor reads through: 300 lines at most.
lines=$(wc -l <HACKING.md)
[ "$lines" -le 300 ] || fail "HACKING.md has $lines lines, more than 300: say less, or point to a file's header"

# The line after the SPDX header is a comment in the syntax its SPDX lines
# are written in (or, in a Python file, its docstring) that says in prose
# what the file holds: it starts with a letter, has three words at least and
# is no directive to a tool (#pragma, #include, #!, # shellcheck, // NOLINT,
# # -*-, ...). Files that take no comment have their copyright in
# .reuse/dep5 instead, and no header.
directive='^(shellcheck|eslint(-[a-z-]+)?|nolint[a-z]*(\(.*\))?|noqa(:.*)?|pylint:|type:|mypy:|ruff:|flake8:|pyright:|isort:|fmt:|yapf:|vim?:|ex:|clang-format|clang-tidy|prettier-ignore|markdownlint(-[a-z-]+)?|stylelint(-[a-z-]+)?|cspell:.*|jshint|jslint|istanbul|c8|lcov_excl_[a-z_]+|gcovr_excl_[a-z_]+|rubocop:.*|reuse-ignore-[a-z]+|spdx-.*|[^=]*=.*)$'
header_fault() { # file: why the line after its SPDX header is not a comment in prose, if it is not
    local file=$1 number opener next text words
    number=$(head -n 4 "$file" | grep -n -m1 "SPDX-License-Identifier" | cut -d: -f1) || return 0
    opener=$(sed -n "${number}p" "$file")
    opener=${opener%%SPDX-License-Identifier*}
    next=$(sed -n "$((number + 1))p" "$file")
    # A Python file's docstring: by its name, or by its #! line.
    if [[ $next == '"""'* ]] && [[ $file == *.py || $(head -n 1 "$file") == '#!'*python* ]]; then
        text=${next#'"""'}
    elif [ -n "$opener" ] && [[ $next == "$opener"* ]]; then
        text=${next#"$opener"}
    else
        echo "not a comment as its SPDX lines are (${opener:-none}): $next"
        return
    fi
    read -ra words <<<"$text"
    if ! [[ $text =~ ^[[:alpha:]] ]] || [ ${#words[@]} -lt 3 ] || [[ ${words[0],,} =~ $directive ]]; then
        echo "not prose that says what the file holds: $next"
    fi
}
headless=$(while read -r file; do
    [ -f "$file" ] || continue
    fault=$(header_fault "$file")
    [ -z "$fault" ] || echo "$file: $fault"
done <<<"$files")
[ -z "$headless" ] || fail "the line after the SPDX header says in prose what these hold in none of them:"$'\n'"$headless"
echo "HACKING.md's layout accounts for all $(wc -l <<<"$files") files, and each that takes a comment says after its SPDX header, in prose, what it holds"
