#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the release's provenance as release/provenance/provenance.py writes
# it from the release's files, the source archive's commit and time, the
# address it records (script/check-release's), and the toolchain installed
# here (with what signs the Windows program, where it is signed).
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
provenance=$(artifact_name provenance "$version")
mapfile -t subjects < <(release_artifacts "$version" | grep -vxF "$provenance")
# A release whose Windows program is signed names what signed it too.
# shellcheck source=release/signing/authenticode.sh
source "$release_room/signing/authenticode.sh"
zip_program "$dist" "$version" "$work/program.exe"
mapfile -t toolchain < <({
    packages_for release
    ! is_signed "$work/program.exe" || packages_for sign-windows
} | LC_ALL=C sort -u)
python3 "$release_room/provenance/provenance.py" check "$dist/$provenance" --dist "$dist" --source "$source_archive" \
    --commit "$(source_archive_commit "$dist/$source_archive")" --epoch "$epoch" \
    ${download_url:+--download-url "$download_url"} \
    --distro "$(this_distro)" --packages "${toolchain[@]}" --subjects "${subjects[@]}"
