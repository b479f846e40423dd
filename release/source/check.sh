#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the source archive of a release: it unpacks to its folder and holds
# the build, the licence, the notices, the Debian package's control file
# and the program.
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
name=$(artifact_name source-folder "$version")
expect_files "$(tar -tzf "$dist/$source_archive")" \
    "$name/CMakeLists.txt" "$name/LICENSE" "$name/NOTICES" "$name/debian/control" "$name/source/main.cpp"
echo "$source_archive holds the build, the licence, the notices, debian/control and the program"
