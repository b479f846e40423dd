# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# What the release's makers (the maker column of release/artifacts.txt)
# share, sourced by each: the release's facts, which release/release.sh
# hands them in its environment, as short names. A maker writes the files
# of its rows, with their SBOMs, into the release's folder, and nothing else
# there; it builds in the release's work folder, which every step shares.
#   RELEASE_DIST     the folder the release is made in
#   RELEASE_SOURCE   the source archive unpacked, which every build is made from
#   RELEASE_WORK     the work folder, which holds RELEASE_SOURCE and the builds
#   RELEASE_VERSION, RELEASE_COMMIT   the release's version and commit
#   RELEASE_ARCHITECTURES   its Debian architectures, ARCH:CPU, blank-separated
#   RELEASE_WINDOWS_SIGNER     the PEM file the Windows program is signed by, or empty
#   RELEASE_WINDOWS_SIGNATURE  the signature it is given instead, or empty
#   RELEASE_DOWNLOAD_URL    the address it is published at, or empty: the
#                           url rows of the table are its files only with it
# and SOURCE_DATE_EPOCH, which stamps every file.
# shellcheck shell=bash
set -euo pipefail
download_url=${RELEASE_DOWNLOAD_URL:-}
# shellcheck source=release/artifacts.sh
source "$(dirname "${BASH_SOURCE[0]}")/artifacts.sh"
dist=${RELEASE_DIST:?the folder of the release}
src=${RELEASE_SOURCE:?the unpacked source archive}
work=${RELEASE_WORK:?the work folder of the release}
version=${RELEASE_VERSION:?the version of the release}
: "${SOURCE_DATE_EPOCH:?}"
read_linux_builds
read_artifacts

# The build of the static program for a Debian architecture: the release
# preset's for this machine's, the cross build's for another.
tarball_build_of() { # Debian architecture
    if [ "$1" = "$(dpkg --print-architecture)" ]; then
        echo "$work/release"
    else
        echo "$work/linux-$1"
    fi
}

# Packs a build with CPack into the release's folder: the archive, and the
# SBOM that CPack's post-build script writes beside it (cmake/sbom-cpack.cmake).
pack() { # build, CPack generator, [cpack options...]
    cpack -G "$2" --config "$1/CPackConfig.cmake" -B "$1-package" "${@:3}"
    cp "$1-package"/*.* "$dist/"
}
