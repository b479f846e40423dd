#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Makes SHA256SUMS, the checksums of every other file of the release, and,
# with RELEASE_KEY (a key id or fingerprint of GnuPG's keyring), signs it
# and the source archive (signed_files, sign_release): the other files are
# the same byte for byte with or without it.
# shellcheck source=release/maker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../maker.sh"
# shellcheck source=release/signing/signing.sh
source "$(dirname "${BASH_SOURCE[0]}")/signing.sh"
mapfile -t arch_cpus < <(tr ' ' '\n' <<<"${RELEASE_ARCHITECTURES:?}")
mapfile -t files < <(artifacts_of "$version" "${arch_cpus[@]}")
(cd "$dist" && sha256sum -- "${files[@]}" >"$(artifact_name checksums "$version")")
if [ -n "${RELEASE_KEY:-}" ]; then
    sign_release "$dist" "$version" "$RELEASE_KEY"
fi
