#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Makes the container image (release/image/oci.py) of the Linux tarballs'
# programs, one a release architecture, unchanged, with their licence and
# notices (cmake/documents.cmake's licences part), labelled with the
# release's commit; and its SBOM.
# shellcheck source=release/maker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../maker.sh"
image=$dist/$(artifact_name oci "$version")
tarballs=()
for arch_cpu in ${RELEASE_ARCHITECTURES:?}; do
    tarballs+=("${arch_cpu%%:*}=$dist/$(artifact_name linux-tarball "$version" "${arch_cpu#*:}")")
done
mapfile -t documents < <(cmake -DDOCUMENTS=licences -P "$src/cmake/documents.cmake")
python3 "$src/release/image/oci.py" write "$image" --name program-of-the-year --version "$version" \
    --revision "${RELEASE_COMMIT:?}" --source "$src" --program bin/program-of-the-year \
    "${documents[@]/#/--document=share/doc/program-of-the-year/}" "${tarballs[@]}"
python3 "$src/release/sbom/sbom.py" oci "$image" "${tarballs[@]}"
