#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# HACKING.md's layout names every file of the repository, each in
# backquotes: a new file gets its line there.
#   layout-test.sh SOURCE
set -euo pipefail
cd "$1"
# shellcheck source=script/helpers.sh
source script/helpers.sh

# The repository's own files, committed or not; a source tree outside git
# (an unpacked archive, a package build) has build products among them.
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "skipped: not a git work tree"
    exit 0
fi
files=$(git ls-files --cached --others --exclude-standard)
layout=$(sed -n '/^## Layout/,/^## /p' HACKING.md)
missing=$(while read -r file; do
    grep -qF "\`$file\`" <<<"$layout" || echo "$file"
done <<<"$files")
[ -z "$missing" ] || fail "HACKING.md's layout does not name:"$'\n'"$missing"
echo "HACKING.md's layout names all $(wc -l <<<"$files") files"
