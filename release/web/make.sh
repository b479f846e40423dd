#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Makes the web page's ZIP, with xterm.js from npm as the lockfile pins it
# (the source archive has no node_modules; its own bootstrap installs them
# there), zipped with its SBOM by release/sbom/sbom.py.
# shellcheck source=release/maker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../maker.sh"
"$src/script/bootstrap" --quiet release
cmake --preset web -S "$src" -B "$work/web"
cmake --build "$work/web"
python3 "$src/release/sbom/sbom.py" web-zip "$work/web" "$dist"
