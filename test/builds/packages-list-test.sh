#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The commands script/packages.txt names are the ones script/bootstrap
# takes (package_commands in script/helpers.sh): a copy of the list with a
# misspelt or unknown command stops its reader, naming the line, one table
# row a case, and the list as it is passes; script/bootstrap's usage line
# and its header, and script/packages.txt's head, name each command.
#   packages-list-test.sh SOURCE
set -euo pipefail
source=$1
# shellcheck source=script/helpers.sh
source "$source/script/helpers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | the sed script that plants it in a copy | the message expected
cases=(
    'a misspelt command|s/^git \( *\)native,/git \1natve,/|line [0-9]*: natve is none of the commands'
    'a command of another tool|s/^jq \( *\)native,/jq \1native,lint,/|line [0-9]*: lint is none of the commands'
)
read_from() { # a copy of the list
    (unset package_list; PACKAGES_LIST=$1 read_packages && echo "read: $(wc -l <<<"$package_list") rows") 2>&1
}
failures=0
output=$(read_from "$source/script/packages.txt") || { echo "FAIL the list as it is: $output"; failures=$((failures + 1)); }
for row in "${cases[@]}"; do
    IFS='|' read -r name plant expected <<<"$row"
    sed "$plant" "$source/script/packages.txt" >"$work/packages.txt"
    planted_fault "$name" "$source/script/packages.txt" "$work/packages.txt" "^FAIL: script/packages.txt, $expected" "" \
        read_from "$work/packages.txt" || failures=$((failures + 1))
done

# Each command is named in script/bootstrap's usage line and header, and in
# script/packages.txt's head (clone in the last alone).
declare -A told=(
    [usage]=$("$source/script/bootstrap" --help 2>&1 || true)
    [header]=$(sed -n '2,/^set -euo pipefail/p' "$source/script/bootstrap" | grep '^#' | tr '\n' ' ')
    [head]=$(grep '^#' "$source/script/packages.txt" | tr '\n' ' ')
)
for command in $package_commands; do
    for place in usage header head; do
        [ "$command" != clone ] || [ "$place" = head ] || continue
        if ! grep -qE "(^|[^a-z-])$command([^a-z-]|$)" <<<"${told[$place]}"; then
            echo "FAIL script/bootstrap's or script/packages.txt's $place does not name the command $command"
            failures=$((failures + 1))
        fi
    done
done
[ "$failures" -eq 0 ] || fail "$failures of the checks of the commands in script/packages.txt failed"
echo "script/packages.txt names only script/bootstrap's commands, and each is named where it is told"
