#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Makes the WebAssembly tarball, with its SBOM: the wasi preset's build,
# packed by CPack.
# shellcheck source=release/maker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../maker.sh"
cmake --preset wasi -S "$src" -B "$work/wasi"
cmake --build "$work/wasi"
pack "$work/wasi" TGZ
