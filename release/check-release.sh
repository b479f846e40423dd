#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks a release as users receive it, in the folder script/release made
# (script/check-release runs it): one step a check of the table of what
# ships, release/artifacts.txt (check_plan): first the files, their
# checksums and, with KEY (the signer's public key, armoured), their
# signatures; then each row's check, in the table's order, once for each
# architecture of an arch row; then the SBOM beside each artifact that has
# one. Each check's header says what it proves. The first step that fails
# stops the whole, naming it; one skipped for want of its tools
# (release/README.md#missing-tools) is named, and the whole exits with the
# status of a skip. The checks run this work
# tree's scripts, and the tests of builds and of the page from test/.
#   script/check-release DIST VERSION TEST_BUILD [--key KEY] [--windows-cert CERT]
#                        [--plan [--download-url URL]]
# TEST_BUILD is the test folder of the dev build (build/dev/test): its
# dialogue-test, the launchers its Windows and emulated builds made, and the
# form of a static program that each of its builds found its toolchain
# makes. CERT is the certificate (PEM) the Windows program's Authenticode
# signature must verify by (zip/check.sh); without it, the program may be
# signed or not, and its signature is not checked. A release made with an
# address (script/release --download-url) has the table's url rows too,
# checked with the address its provenance records. --plan prints the
# steps, a line each, and checks nothing (the suite's release.plan); with
# --download-url, those of a release made with that address.
set -euo pipefail
usage="usage: script/check-release DIST VERSION TEST_BUILD [--key KEY] [--windows-cert CERT] [--plan [--download-url URL]]"
[ $# -ge 3 ] || { echo "$usage" >&2; exit 2; }
dist=$1 version=$2 test_build=$3 key='' windows_cert='' plan=false planned_url=''
shift 3
while [ $# -gt 0 ]; do
    case $1 in
    --key) key=$(realpath "${2:?--key takes a public key file}"); shift ;;
    --windows-cert) windows_cert=$(realpath "${2:?--windows-cert takes a certificate}"); shift ;;
    --plan) plan=true ;;
    --download-url) planned_url=${2:?--download-url takes an address}; shift ;;
    *) echo "$usage" >&2; exit 2 ;;
    esac
    shift
done
room=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=release/artifacts.sh
source "$room/artifacts.sh"
mapfile -t arch_cpus < <(release_architectures)
if $plan; then
    download_url=$planned_url
    check_plan "$version" "${arch_cpus[@]}"
    exit 0
fi
[ -z "$planned_url" ] || { echo "$usage" >&2; exit 2; }
dist=$(cd "$dist" && pwd) test_build=$(cd "$test_build" && pwd)
"$project_root/script/bootstrap" --quiet check-release
provenance=$dist/$(artifact_name provenance "$version")
[ -f "$provenance" ] || fail "$dist holds no $(basename "$provenance")"
download_url=$(python3 "$room/provenance/provenance.py" download-url "$provenance")
[ -z "$download_url" ] || echo "== made with the address $download_url, as its provenance records"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xzf "$dist/$(artifact_name source "$version")" -C "$work"
export CHECK_DIST=$dist CHECK_VERSION=$version CHECK_TEST_BUILD=$test_build CHECK_KEY=$key
export CHECK_WINDOWS_CERT=$windows_cert CHECK_DOWNLOAD_URL=$download_url
CHECK_SOURCE=$work/$(artifact_name source-folder "$version")
export CHECK_SOURCE
# The first step that fails stops the whole, naming it; one that exits with
# check_skipped (release/README.md#missing-tools) is named as skipped, and
# the whole, once every other step has passed, exits with that status too.
skipped=()
while read -r check argument; do
    step=$check${argument:+ $argument}
    echo "== $step"
    status=0
    "$room/$check" ${argument:+"$argument"} </dev/null || status=$?
    if [ "$status" -eq "$check_skipped" ]; then
        skipped+=("$step")
    elif [ "$status" -ne 0 ]; then
        fail "the release in $dist fails step $step (exit status $status)"
    fi
done < <(check_plan "$version" "${arch_cpus[@]}")
if [ ${#skipped[@]} -gt 0 ]; then
    printf 'skipped: step %s\n' "${skipped[@]}"
    echo "the release in $dist passes the checks that ran; ${#skipped[@]} skipped"
    exit "$check_skipped"
fi
echo "the release in $dist passes its checks"
