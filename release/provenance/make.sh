#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Makes the provenance (release/provenance/provenance.py): every other
# file of the release as its subject, the toolchain the packages
# `script/bootstrap release` installed (and `sign-windows`, where the
# Windows program is signed or given a signature) and those they depend on,
# and the address the release is published at, where it was given one.
# shellcheck source=release/maker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../maker.sh"
provenance=$(artifact_name provenance "$version")
mapfile -t arch_cpus < <(tr ' ' '\n' <<<"${RELEASE_ARCHITECTURES:?}")
mapfile -t subjects < <(artifacts_of "$version" "${arch_cpus[@]}" | grep -vxF "$provenance")
mapfile -t toolchain < <({
    packages_for release
    [ -z "${RELEASE_WINDOWS_SIGNER:-}${RELEASE_WINDOWS_SIGNATURE:-}" ] || packages_for sign-windows
} | LC_ALL=C sort -u)
python3 "$src/release/provenance/provenance.py" write "$dist/$provenance" --dist "$dist" \
    --source "$(artifact_name source "$version")" --commit "${RELEASE_COMMIT:?}" --epoch "$SOURCE_DATE_EPOCH" \
    ${download_url:+--download-url "$download_url"} \
    --distro "$(this_distro)" --packages "${toolchain[@]}" --subjects "${subjects[@]}"
