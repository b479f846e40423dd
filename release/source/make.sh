#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Makes the source archive of the release, `git archive` of its commit,
# gzipped with no name or time (or, with RELEASE_GIVEN_SOURCE, that archive
# copied as it is), and unpacks it as RELEASE_SOURCE, which every other
# maker builds from. RELEASE_REPO is the git work tree of the commit.
# shellcheck source=release/maker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../maker.sh"
archive=$dist/$(artifact_name source "$version")
if [ -n "${RELEASE_GIVEN_SOURCE:-}" ]; then
    cp "$RELEASE_GIVEN_SOURCE" "$archive"
else
    git -C "${RELEASE_REPO:?the git work tree}" archive --format=tar \
        --prefix="$(artifact_name source-folder "$version")/" "${RELEASE_COMMIT:?}" | gzip -n -9 >"$archive"
fi
if [ "$src" != "$work/$(artifact_name source-folder "$version")" ]; then
    fail "RELEASE_SOURCE is not the archive's folder in RELEASE_WORK: $src"
fi
rm -rf "$src"
tar -xzf "$archive" -C "$work"
