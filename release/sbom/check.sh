#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the SBOM beside an artifact of the release (check_sbom): valid
# CycloneDX 1.6, its hashes the artifact's, its Debian packages those the
# artifact's NOTICES head or Depends names, in the versions installed here,
# which built it, stamped with SOURCE_DATE_EPOCH. An RPM's is skipped where
# rpm2cpio, which reads it, is missing.
#   sbom/check.sh ARTIFACT
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
artifact=${1:?an artifact of the release}
if [[ $artifact == *.rpm && ${#rpm_missing[@]} -gt 0 ]]; then
    echo "skipped: the SBOM of $artifact needs the Debian packages ${rpm_missing[*]}"
    exit 0
fi
check_sbom "$dist/$(artifact_name sbom-of "$artifact")" "$dist/$artifact" "$version" --timestamp="$epoch"
