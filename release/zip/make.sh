#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Makes the Windows ZIP, with its SBOM: the windows preset's build (MinGW-w64),
# packed by CPack, which strips the program and, with RELEASE_WINDOWS_SIGNER,
# has it signed with Authenticode before it zips it, or with
# RELEASE_WINDOWS_SIGNATURE given that signature (cmake/authenticode-cpack.cmake).
# shellcheck source=release/maker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../maker.sh"
cmake --preset windows -S "$src" -B "$work/windows"
cmake --build "$work/windows"
authenticode=()
if [ -n "${RELEASE_WINDOWS_SIGNER:-}" ]; then
    authenticode=(-D "CPACK_PROGRAM_OF_THE_YEAR_AUTHENTICODE=sign;$RELEASE_WINDOWS_SIGNER")
elif [ -n "${RELEASE_WINDOWS_SIGNATURE:-}" ]; then
    authenticode=(-D "CPACK_PROGRAM_OF_THE_YEAR_AUTHENTICODE=attach;$RELEASE_WINDOWS_SIGNATURE")
fi
pack "$work/windows" ZIP "${authenticode[@]}"
