#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Makes the manifests that winget and Scoop install the Windows ZIP from, at
# the address the release is published at (release/manifests/manifests.py
# write): the table's url rows, which script/release makes only with
# --download-url; each names the ZIP there, its SHA-256 and the program in it.
# shellcheck source=release/maker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../maker.sh"
[ -n "$download_url" ] || fail "release/manifests/make.sh: no address to name the files at (script/release --download-url URL)"
python3 "$src/release/manifests/manifests.py" write "$dist" --version "$version" --download-url "$download_url" \
    --epoch "$SOURCE_DATE_EPOCH" --zip "$(artifact_name win32-zip "$version")" \
    --winget "$(artifact_name winget-version "$version")" "$(artifact_name winget-install "$version")" \
    "$(artifact_name winget-locale "$version")" --scoop "$(artifact_name scoop "$version")"
