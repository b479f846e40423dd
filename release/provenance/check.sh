#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the release's provenance as release/provenance/provenance.py writes
# it from the release's files, the source archive's commit and time, the
# address it records (script/check-release's), and the toolchain installed
# here.
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
provenance=$(artifact_name provenance "$version")
mapfile -t subjects < <(release_artifacts "$version" | grep -vxF "$provenance")
mapfile -t toolchain < <(packages_for release | LC_ALL=C sort -u)
python3 "$release_room/provenance/provenance.py" check "$dist/$provenance" --dist "$dist" --source "$source_archive" \
    --commit "$(source_archive_commit "$dist/$source_archive")" --epoch "$epoch" \
    ${download_url:+--download-url "$download_url"} \
    --distro "$(this_distro)" --packages "${toolchain[@]}" --subjects "${subjects[@]}"
