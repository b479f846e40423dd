#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the SBOM beside an artifact of the release (check_sbom): valid
# CycloneDX 1.6, its hashes the artifact's, its Debian packages those the
# artifact's NOTICES head or Depends names, in the versions installed here,
# which built it, stamped with SOURCE_DATE_EPOCH. Its tools: Node.js and
# the validator's npm packages, and for an RPM's rpm2cpio, which reads it
# (release/README.md#missing-tools).
#   sbom/check.sh ARTIFACT
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
artifact=${1:?an artifact of the release}
need_tools "the SBOM of $artifact" node:nodejs \
    "$release_room/sbom/validator/node_modules/ajv:release/sbom/validator/package-lock.json"
[[ $artifact != *.rpm ]] || need_tools "the SBOM of $artifact" rpm2cpio:rpm
check_sbom "$dist/$(artifact_name sbom-of "$artifact")" "$dist/$artifact" "$version" --timestamp="$epoch"
