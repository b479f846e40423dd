#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The manual page renders without warnings: groff's warnings go to standard
# error, and a clean page prints nothing.
#   manpage-test.sh GROFF PAGE
set -euo pipefail
warnings=$("$1" -man -ww -z "$2" 2>&1)
[ -z "$warnings" ] || { printf 'manual page warnings:\n%s\n' "$warnings" >&2; exit 1; }
echo "manual page renders without warnings"
