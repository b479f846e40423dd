# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Shared by the project's scripts; sourced, not run.
# shellcheck shell=bash

# The Debian architectures the release cross-builds for, besides this
# machine's own: a package each, and a static tarball from the preset
# linux-<architecture>.
# shellcheck disable=SC2034 # used by the scripts that source this one
cross_architectures=(arm64)

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a command quietly, its output in a log named after it under
# $step_logs, and shows the end of that log when it fails.
step() { # name, command...
    local log=${step_logs:?the folder for the logs}/${1//[^A-Za-z0-9._-]/-}.log
    echo "== $1"
    if ! "${@:2}" >"$log" 2>&1; then
        tail -n 100 "$log" >&2
        fail "$1 (log: $log)"
    fi
}

# Ends a check of the repository's own files, as skipped, where the tree is
# not a git work tree: an unpacked archive or a package build holds build
# products among them. ctest takes "skipped:" for a skipped test.
skip_unless_git_work_tree() {
    if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        echo "skipped: not a git work tree"
        exit 0
    fi
}

# The processor of a Debian architecture as `uname -m` and the archives'
# names have it: x86_64 for amd64, aarch64 for arm64.
cpu_of() { # Debian architecture
    dpkg-architecture --host-arch "$1" --query DEB_HOST_GNU_CPU 2>/dev/null
}
