#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The version is written in project(), in debian/changelog (the Debian
# package takes its version from there) and in NEWS.md's top entry; the
# three must agree. Everything else takes it from project(), and README.md,
# the pages of docs/ and the project's private package.json files name no version at all, so
# that a new one never leaves them behind.
#   version-test.sh DPKG_PARSECHANGELOG PROJECT_VERSION SOURCE
set -euo pipefail
parsechangelog=$1 project=$2 source=$3

# shellcheck source=script/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../script/helpers.sh"

debian=$("$parsechangelog" -l "$source/debian/changelog" -S Version)
[ "$project" = "$debian" ] || fail "project() says $project, debian/changelog $debian"
news=$(sed -n 's/^## *\([^ ]*\).*/\1/p' "$source/NEWS.md" | head -n 1)
[ "$project" = "$news" ] || fail "project() says $project, the top entry of NEWS.md '$news'"
if grep -nF "$project" "$source/README.md" "$source"/docs/*.md; then
    fail "README.md or a page of docs/ names the version $project: write <version>"
fi
# The project's own npm packages (the page's, the browser test's, the SBOMs'
# validator's) are private, and carry no version of their own.
versioned=$(find "$source" \( -name node_modules -o -name build -o -name .git \) -prune -o \
    -name package.json -exec grep -l '^  "version":' {} + || true)
[ -z "$versioned" ] || fail "a private package.json carries a version of its own:"$'\n'"$versioned"
echo "version $project in project(), debian/changelog and NEWS.md; none in README.md, docs/ nor in a package.json"
