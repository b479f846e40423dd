#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Makes the source's SPDX 2.3 document (release/sbom/spdx.py): a Package of
# the archive that contains each of its files, with what REUSE finds in
# them in the archive unpacked afresh, its namespace made from the
# archive's hash and its time SOURCE_DATE_EPOCH's.
# shellcheck source=release/maker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../maker.sh"
python3 "$src/release/sbom/spdx.py" "$dist/$(artifact_name source "$version")" "$version" "$dist/$(artifact_name spdx "$version")"
