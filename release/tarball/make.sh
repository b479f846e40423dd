#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Makes the static program's tarball for a Debian architecture, with its
# SBOM: the release preset's build for this machine's, script/cross-build's
# for another, packed by CPack.
#   tarball/make.sh ARCH
# shellcheck source=release/maker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../maker.sh"
arch=${1:?a Debian architecture}
build=$(tarball_build_of "$arch")
if [ "$arch" = "$(dpkg --print-architecture)" ]; then
    cmake --preset release -S "$src" -B "$build"
    cmake --build "$build"
else
    "$src/script/cross-build" "$arch" "$build"
fi
pack "$build" TGZ
