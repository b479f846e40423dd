#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Makes the RPM package of a static tarball for a Debian architecture,
# which holds its program as it is, with its SBOM, whose runtimes are those
# of the tarball's build (release/rpm/make-rpm.py).
#   rpm/make.sh ARCH
# shellcheck source=release/maker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../maker.sh"
arch=${1:?a Debian architecture}
cpu=$(cpu_of "$arch")
python3 "$src/release/rpm/make-rpm.py" "$dist/$(artifact_name linux-tarball "$version" "$cpu")" "$cpu" "$dist" \
    --runtimes "$(tarball_build_of "$arch")/runtimes.tsv"
