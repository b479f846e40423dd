#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The table of what ships, release/artifacts.txt, holds together, without
# building anything: each row's maker and check stand in release/ and can
# be run; script/release's plan (--plan, a dry run) has a step for every
# row's maker, and its steps name exactly the files the rows name, each
# once; script/check-release's plan has a step for every row's check, and
# the SBOM check of each file with an SBOM.
# So without an address, where the url rows are neither made nor checked
# nor named, and with one (--download-url), where they are; an address that
# a manifest cannot name is refused. Then each fault
# of the table below, planted in a copy of the table, fails it, naming what
# it found.
#   plan-test.sh SOURCE
set -euo pipefail
source=$(cd "$1" && pwd)
# shellcheck source=release/artifacts.sh
source "$source/release/artifacts.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The checks, on the table ARTIFACTS_LIST names (the repository's by
# default), of a release made without an address and of one made with it.
check_table() {
    check_plans ''
    check_plans https://example.invalid/releases/
}
check_plans() { # the address, or empty
    local version release kind name for maker check sbom problems='' plan checks made expected
    local -a arch_cpus with=()
    unset artifact_list
    read_artifacts
    download_url=$1
    [ -z "$download_url" ] || with=(--download-url "$download_url")
    version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
    while read -r kind name for maker check sbom; do
        [ -n "$kind" ] || continue
        for script in "$maker" "$check"; do
            [ -x "$source/release/$script" ] || problems+="$kind: release/$script is not there, or cannot be run"$'\n'
        done
    done <<<"$artifact_list"
    mapfile -t arch_cpus < <(release_architectures)
    plan=$("$source/script/release" --plan "${with[@]}") || problems+="script/release --plan ${with[*]} fails"$'\n'
    checks=$("$source/script/check-release" . "$version" . --plan "${with[@]}") ||
        problems+="script/check-release --plan ${with[*]} fails"$'\n'
    while read -r kind name for maker check sbom; do
        [ -n "$kind" ] || continue
        # A url row is made and checked only with the address.
        [ "$for" != url ] || [ -n "$download_url" ] || continue
        grep -q "^${maker}[ :]" <<<"$plan" || problems+="$kind: its maker release/$maker is no step of script/release ${with[*]}"$'\n'
        grep -qx "$check\( .*\)\?" <<<"$checks" ||
            problems+="$kind: its check release/$check is no step of script/check-release ${with[*]}"$'\n'
    done <<<"$artifact_list"
    made=$(cut -d: -f2- <<<"$plan" | tr ' ' '\n' | sed '/^$/d' | LC_ALL=C sort)
    expected=$( (release_artifacts "$version"; artifact_name checksums "$version") | LC_ALL=C sort)
    [ "$made" = "$expected" ] ||
        problems+="the release's steps ${with[*]} write"$'\n'"$made"$'\n'"not each file the rows name, once:"$'\n'"$expected"$'\n'
    # Without the address, no url row's file is the release's.
    if [ -z "$download_url" ]; then
        while read -r kind name for maker check sbom; do
            [ "$for" != url ] || ! grep -qxF "$(artifact_name "$kind" "$version")" <<<"$made" ||
                problems+="$kind: made without an address"$'\n'
        done <<<"$artifact_list"
    fi
    [ "$(grep -c '^sbom/check.sh ' <<<"$checks")" = "$(grep -c '\.cdx\.json$' <<<"$expected")" ] ||
        problems+="script/check-release does not check each SBOM"$'\n'
    # The RPM's name carries the Release of its spec, which rpmbuild names it by.
    release=$(sed -n 's/^Release: *//p' "$source/release/rpm/program-of-the-year.spec.in")
    [[ $(artifact_name rpm "$version" CPU) == *"-$release.CPU.rpm" ]] ||
        problems+="rpm: its name, $(artifact_name rpm "$version" CPU), has not the spec's Release, $release"$'\n'
    [ -z "$problems" ] || fail "release/artifacts.txt:"$'\n'"$problems"
    if [ -n "$download_url" ]; then
        echo "with an address, each row's maker and check are there, and the release's and its checks' plans run them all"
    else
        echo "without an address, the release's and its checks' plans run every row's but the url rows'"
    fi
}

check_table
# An address that a manifest cannot name stops the release, before anything.
for address in ftp://example.invalid/releases/ 'https://example.invalid/a release/' \
    "https://example.invalid/\$version/" 'https://example.invalid/releases/?version=1'; do
    fails_naming "script/release --download-url '$address'" "--download-url $address: not an http or https address" \
        "$source/script/release" --plan --download-url "$address"
done
# One row a fault: what it is | what the failure names | the sed script
# that plants it in a copy of the table.
while IFS='|' read -r fault named plant; do
    [ -n "$fault" ] || continue
    sed "$plant" "$source/release/artifacts.txt" >"$work/artifacts.txt"
    if cmp -s "$source/release/artifacts.txt" "$work/artifacts.txt"; then
        fail "$fault: the row plants nothing"
    fi
    ARTIFACTS_LIST=$work/artifacts.txt fails_naming "a table with $fault" "$named" check_table
done <<'ROWS'
a row whose maker is not there|planted: release/planted/make.sh is not there|$a planted program-of-the-year-{version}.planted once planted/make.sh source/check.sh no
a row whose check is not there|planted: release/planted/check.sh is not there|$a planted program-of-the-year-{version}.planted once source/make.sh planted/check.sh no
a row of 7 columns|line 2: 7 columns, not 6|1a extra program-of-the-year.txt once source/make.sh source/check.sh no x
a row of no known for|for is once, arch, url or all|1a extra program-of-the-year.txt daily source/make.sh source/check.sh no
an RPM's name of another release|has not the spec's Release|s/-1\.{cpu}\.rpm/-2.{cpu}.rpm/
a url row whose maker is not there|planted-url: release/planted-url/make.sh is not there|$a planted-url program-of-the-year-{version}.planted-url url planted-url/make.sh source/check.sh no
a url row whose check is not there|planted-url: release/planted-url/check.sh is not there|$a planted-url program-of-the-year-{version}.planted-url url source/make.sh planted-url/check.sh no
a url row named by architecture|planted-url takes 2 arguments|$a planted-url program-of-the-year-{version}-{arch}.planted-url url source/make.sh source/check.sh no
ROWS
echo "the table's rows are made and checked, and a maker or a check left out fails"
