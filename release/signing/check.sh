#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks a release's folder as users receive it: its checksums file names
# exactly the release's files, and each checksum is right; with CHECK_KEY,
# every signature is good by that key (check_release_files); and the folder
# holds nothing else than those files, SHA256SUMS and its signatures. Its
# tools, with CHECK_KEY: gpg and gpgv (release/README.md#missing-tools).
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
# shellcheck source=release/signing/signing.sh
source "$(dirname "${BASH_SOURCE[0]}")/signing.sh"
[ -z "$key" ] || need_tools "the signatures' checks" gpg:gnupg gpgv:gpgv
artifacts=$(release_artifacts "$version")
check_release_files "$dist" "$version" "$artifacts" "$key"
signatures=$(for file in $(signed_files "$version"); do
    [ ! -e "$dist/$(artifact_name signature-of "$file")" ] || artifact_name signature-of "$file"
done)
[ "$(cd "$dist" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort)" = \
    "$({ printf '%s\n' "$artifacts" "$(artifact_name checksums "$version")"; [ -z "$signatures" ] || echo "$signatures"; } | LC_ALL=C sort)" ] ||
    fail "$dist holds:"$'\n'"$(ls "$dist")"$'\n'"expected SHA256SUMS, its signatures and:"$'\n'"$artifacts"
