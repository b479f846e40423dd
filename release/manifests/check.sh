#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the manifests for winget and Scoop (release/manifests/manifests.py
# check): by the rules that winget's 1.6 schemas and Scoop's state for the
# fields they use, and true to the release: the Windows ZIP at the address
# its provenance records, with its SHA-256, the program's path in the ZIP,
# as the ZIP's check expects it (windows_tree), and its processor, the
# version, the licence, the description, the publisher and the home page.
# Debian's Python runs it, for its python3-yaml and python3-jsonschema,
# its tools (release/README.md#missing-tools).
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
need_tools "the manifests' checks" python3/yaml:python3-yaml python3/jsonschema:python3-jsonschema
[ -n "$download_url" ] || fail "release/manifests/check.sh: the release's provenance records no address"
program=$(windows_tree "$(artifact_name win32-zip-folder "$version")" | head -n 1)
/usr/bin/python3 "$release_room/manifests/manifests.py" check "$dist" --version "$version" \
    --download-url "$download_url" --epoch "$epoch" --zip "$(artifact_name win32-zip "$version")" --program "$program" \
    --winget "$(artifact_name winget-version "$version")" "$(artifact_name winget-install "$version")" \
    "$(artifact_name winget-locale "$version")" --scoop "$(artifact_name scoop "$version")"
