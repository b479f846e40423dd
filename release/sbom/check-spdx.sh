#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the source's SPDX document: its namespace made from the archive's
# hash, created at SOURCE_DATE_EPOCH, naming each file of the archive, and
# valid SPDX 2.3 whose Package is the archive (spdx_check.py, as the suite's
# spdx.* tests check it).
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
name=$(artifact_name source-folder "$version")
spdx=$dist/$(artifact_name spdx "$version")
hash=$(sha256sum "$dist/$source_archive" | cut -d ' ' -f 1)
grep -qx "DocumentNamespace: http://spdx.org/spdxdocs/$name-sha256-$hash" "$spdx" ||
    fail "$spdx: its DocumentNamespace is not made from the archive's hash"
grep -qx "Created: $(date -u -d "@$epoch" +%Y-%m-%dT%H:%M:%SZ)" "$spdx" || fail "$spdx: not Created at SOURCE_DATE_EPOCH"
# Every file of the archive, the licences and .reuse/dep5 too.
[ "$(sed -n 's|^FileName: \./||p' "$spdx" | sort)" = "$(tar -tzf "$dist/$source_archive" |
    sed -n "s|^$name/\(.*[^/]\)$|\1|p" | sort)" ] ||
    fail "$spdx does not name each file of $source_archive"
echo "$spdx names each file of the source, made from its hash at SOURCE_DATE_EPOCH"
python3 "$release_room/sbom/spdx_check.py" "$spdx" "$dist/$source_archive" "$version"
