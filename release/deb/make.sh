#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Makes the Debian package of the program for a Debian architecture, and
# its -dbgsym, with dpkg-buildpackage from the unpacked source (cross-built,
# without the tests, for another architecture than this machine's), and the
# package's SBOM (release/sbom/sbom.py). Debian's .buildinfo and .changes
# stay out: a .buildinfo records the build's clock and machine, which two
# releases do not share.
#   deb/make.sh ARCH
# shellcheck source=release/maker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../maker.sh"
arch=${1:?a Debian architecture}
if [ "$arch" = "$(dpkg --print-architecture)" ]; then
    (cd "$src" && dpkg-buildpackage --build=binary --no-sign)
else
    # The test suite cannot run a program for another processor.
    (cd "$src" && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage --build=binary --no-sign \
        --host-arch="$arch" --build-profiles=cross,nocheck)
fi
for kind in deb dbgsym; do
    cp "$work/$(artifact_name "$kind" "$version" "$arch")" "$dist/"
done
python3 "$src/release/sbom/sbom.py" deb "$dist/$(artifact_name deb "$version" "$arch")"
