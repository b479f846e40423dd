#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the style of the source tree:
#   lint.sh clang-format CLANG_FORMAT SOURCE   the C++ is formatted as .clang-format says
#   lint.sh shellcheck SHELLCHECK SOURCE       every shell script passes shellcheck
#   lint.sh reuse REUSE SOURCE                 every file states its copyright and
#                                              licence as the REUSE specification
#                                              asks, and LICENSES/MIT.txt is LICENSE
# The files are the repository's own, committed or not (git ls-files), or,
# outside a git work tree, those found in the source tree less its build
# folders.
set -euo pipefail
check=$1 tool=$2 source=$3
# shellcheck source=script/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../script/helpers.sh"
cd "$source"

files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard
    else
        find . \( -name .git -o -name build -o -name 'obj-*' -o -path ./debian/.debhelper \
            -o -path ./debian/program-of-the-year -o -path ./debian/tmp \) -prune -o -type f -print |
            sed 's|^\./||' | sort
    fi
}

case $check in
clang-format)
    mapfile -t sources < <(files | grep -E '\.(cpp|hpp)$')
    "$tool" --dry-run --Werror "${sources[@]}"
    echo "${#sources[@]} C++ files formatted as .clang-format says"
    ;;
reuse)
    skip_unless_git_work_tree
    cmp LICENSE LICENSES/MIT.txt || { echo "LICENSES/MIT.txt is not LICENSE" >&2; exit 1; }
    "$tool" lint
    ;;
shellcheck)
    # A shell script is a file whose first line calls sh or bash, or, for one
    # that is sourced, that names its shell to shellcheck.
    scripts=()
    while read -r file; do
        if head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh\b' ||
            head -n 5 "$file" | grep -q '^# shellcheck shell='; then
            scripts+=("$file")
        fi
    done < <(files)
    "$tool" --external-sources "${scripts[@]}"
    # A check is disabled only with a comment that says why.
    unexplained=$(grep -nE '^[[:space:]]*# shellcheck disable=[A-Z0-9,]+[[:space:]]*$' "${scripts[@]}" || true)
    [ -z "$unexplained" ] || fail "shellcheck checks disabled without a reason:"$'\n'"$unexplained"
    echo "${#scripts[@]} shell scripts pass shellcheck, each disabled check with its reason"
    ;;
*)
    echo "unknown check $check" >&2
    exit 2
    ;;
esac
