# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The reader of .ci/quick-start-disk.txt, for script/check-quick-start and
# the documents' facts; sourced, after script/helpers.sh.
# shellcheck shell=bash
# shellcheck source=script/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../script/helpers.sh"

# The disk each command of README's Quick start takes on a new machine of
# each Debian release, from .ci/quick-start-disk.txt: one line a figure,
# "release GiB command", the command as README names it. A row whose
# release is none of debian_releases, or whose figure is no number, stops
# it, naming the line.
quick_start_disk() {
    local number=0 release figure command
    while read -r release figure command; do
        number=$((number + 1))
        case $release in '#'* | '') continue ;; esac
        [[ " $(debian_releases) " == *" $release "* ]] ||
            fail ".ci/quick-start-disk.txt, line $number: $release is none of $(debian_releases)"
        [[ $figure =~ ^[0-9]+(\.[0-9]+)?$ && -n $command ]] ||
            fail ".ci/quick-start-disk.txt, line $number: not a release, a figure in GiB and a command"
        echo "$release $figure $command"
    done <"$project_root/.ci/quick-start-disk.txt"
}

