#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# HACKING.md's layout names every file of the repository, each in
# backquotes: a new file gets its line there.
#   layout-test.sh SOURCE
set -euo pipefail
# shellcheck source=script/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../script/helpers.sh"
cd "$1"

# The repository's own files, committed or not.
skip_unless_git_work_tree
files=$(git ls-files --cached --others --exclude-standard)
layout=$(sed -n '/^## Layout/,/^## /p' HACKING.md)
missing=$(while read -r file; do
    grep -qF "\`$file\`" <<<"$layout" || echo "$file"
done <<<"$files")
[ -z "$missing" ] || fail "HACKING.md's layout does not name:"$'\n'"$missing"
echo "HACKING.md's layout names all $(wc -l <<<"$files") files"
