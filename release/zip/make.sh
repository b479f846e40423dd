#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Makes the Windows ZIP, with its SBOM: the windows preset's build (MinGW-w64),
# packed by CPack.
# shellcheck source=release/maker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../maker.sh"
cmake --preset windows -S "$src" -B "$work/windows"
cmake --build "$work/windows"
pack "$work/windows" ZIP
