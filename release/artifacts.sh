# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The reader of the table of what ships, release/artifacts.txt, and what is
# made of it: the names of a release's files, the list of them, and the
# plans of script/release and script/check-release. Sourced by the release's
# scripts and the suite's; CMake and Python run it to call one function:
#   bash release/artifacts.sh FUNCTION [ARGUMENT...]
# What is made of the table's url rows depends on download_url, the address
# the release is published at, or empty (the default): they are files of
# the release, and steps of its plans, only where it is set. script/release
# sets it from --download-url, and hands it to the makers
# (RELEASE_DOWNLOAD_URL, release/maker.sh); script/check-release and
# script/verify-release take it from the release's provenance.
# shellcheck shell=bash

# shellcheck source=script/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../script/helpers.sh"
release_room=$project_root/release
download_url=${download_url:-}

# The package's identifier in winget's repository, Publisher.Package: the
# {winget} of the table's names, winget's own names for its manifest's
# files, whose PackageIdentifier release/manifests/manifests.py takes from
# them.
winget_package=program-of-the-year.program-of-the-year

# Reads the table once a run, as read_linux_builds reads its list: its
# rows, with their blanks made one, stay in artifact_list. A row of another
# number of columns, or whose `for` or `sbom` is none of their words, stops
# it, naming the line.
read_artifacts() {
    [ -z "${artifact_list+set}" ] || return 0
    artifact_list=$(table_rows "${ARTIFACTS_LIST:-$release_room/artifacts.txt}" release/artifacts.txt 6 artifact_row_fault)$'\n' ||
        exit 1
}
artifact_row_fault() { # the row's fields
    [[ $3 =~ ^(once|arch|url|all)$ && $6 =~ ^(yes|no)$ ]] || echo "for is once, arch, url or all, and sbom yes or no"
}

# Every row of the table: kind name for maker check sbom.
artifact_rows() {
    read_artifacts
    printf '%s' "$artifact_list"
}

# The name of one file of a release by its kind (a row of the table), or
# of the folder an archive of that kind unpacks to (<kind>-folder):
#   artifact_name KIND VERSION [ARCH or CPU]   ARCH where the name has {arch},
#                                              CPU where it has {cpu} (cpu_of)
#   artifact_name KIND-folder VERSION [CPU]    its name less .tar.gz, .zip or .tar
#   artifact_name sbom-of FILE                 the SBOM beside an artifact
#   artifact_name signature-of FILE            the armoured detached signature of a file
#   artifact_name web-notices VERSION          the page's licence notices, in its folder:
#                                              a name plain servers send as text
# debhelper names the packages, rpmbuild the RPMs (release/rpm/make-rpm.py),
# CPack the archives and their folders (<project>-<version>-<CPACK_SYSTEM_NAME>,
# cmake/packaging.cmake), release/sbom/sbom.py and CPack the SBOMs: the
# release stops where its folder holds other names than artifacts_of's;
# the web page's folder, ZIP and notices are named here for cmake/web.cmake;
# release/sbom/sbom.py and sbom_check.py know the container image by its
# name's end, -oci.tar (and sbom.py an RPM by .rpm); the RPM's 1 is the
# Release of release/rpm/program-of-the-year.spec.in.
artifact_name() { # kind, version or file, [architecture or processor]
    local kind=$1 folder=false name
    case $kind in
    sbom-of) [ $# -eq 2 ] || fail "artifact_name $*: $kind takes 1 argument"; echo "$2.cdx.json"; return ;;
    signature-of) [ $# -eq 2 ] || fail "artifact_name $*: $kind takes 1 argument"; echo "$2.asc"; return ;;
    web-notices) [ $# -eq 2 ] || fail "artifact_name $*: $kind takes 1 argument"; echo NOTICES.txt; return ;;
    *-folder) kind=${kind%-folder} folder=true ;;
    esac
    read_artifacts
    name=$(awk -v kind="$kind" '$1 == kind { print $2; found = 1 } END { exit !found }' <<<"$artifact_list") ||
        fail "artifact_name: no kind $1 in release/artifacts.txt"
    if [[ $name == *'{arch}'* || $name == *'{cpu}'* ]]; then
        [ $# -eq 3 ] || fail "artifact_name $*: $1 takes 2 arguments"
    else
        [ $# -eq 2 ] || fail "artifact_name $*: $1 takes 1 argument"
    fi
    name=${name//'{version}'/$2}
    name=${name//'{winget}'/$winget_package}
    name=${name//'{arch}'/${3:-}}
    name=${name//'{cpu}'/${3:-}}
    if $folder; then
        case $name in
        *.tar.gz) name=${name%.tar.gz} ;;
        *.zip) name=${name%.zip} ;;
        *.tar) name=${name%.tar} ;;
        *) fail "artifact_name: $kind is no archive, and unpacks to no folder" ;;
        esac
    fi
    echo "$name"
}

# One kind's file for an architecture, given as ARCH:CPU: its name has
# one of them, or neither.
artifact_for() { # kind, version, ARCH:CPU
    read_artifacts
    local name
    name=$(awk -v kind="$1" '$1 == kind { print $2 }' <<<"$artifact_list")
    if [[ $name == *'{arch}'* ]]; then
        artifact_name "$1" "$2" "${3%%:*}"
    else
        artifact_name "$1" "$2" "${3#*:}"
    fi
}

# The files of one row of the table, a line each: one for a once or an all
# row, one for each ARCH:CPU given for an arch row, and for a url row one
# only with download_url; with_sboms adds, beside each, its SBOM where the
# row has one.
row_files() { # kind, for, version, ARCH:CPU...
    local arch_cpu
    case $2 in
    once | all) artifact_name "$1" "$3" ;;
    arch) for arch_cpu in "${@:4}"; do artifact_for "$1" "$3" "$arch_cpu"; done ;;
    url) [ -z "$download_url" ] || artifact_name "$1" "$3" ;;
    esac
}
with_sboms() { # sbom (yes or no); the files on standard input
    local name
    while read -r name; do
        [ -n "$name" ] || continue
        echo "$name"
        [ "$1" = no ] || artifact_name sbom-of "$name"
    done
}

# The files of a release, but the checksums (the `all` row) and the
# signatures, in name order: each row's, for each Debian architecture
# given with its processor as ARCH:CPU where its `for` is arch, a url row's
# only with download_url, and beside each with an SBOM its SBOM. The
# provenance, a row of them, has all the others as its subjects.
# docs/contents.md's table of the release's files shows them as
# `download_url=URL artifacts_of '<version>' '<arch>:<cpu>'` prints them
# (docs.facts).
artifacts_of() { # version, ARCH:CPU...
    read_artifacts
    local version=$1 kind name for maker check sbom
    shift
    while read -r kind name for maker check sbom; do
        [ -n "$kind" ] && [ "$for" != all ] || continue
        row_files "$kind" "$for" "$version" "$@" | with_sboms "$sbom"
    done <<<"$artifact_list" | LC_ALL=C sort
}

# The Debian architectures of the release made here, each as ARCH:CPU:
# this machine's and those the list of Linux builds ships.
release_architectures() {
    local arch
    for arch in "$(dpkg --print-architecture)" $(shipped_architectures); do
        echo "$arch:$(cpu_of "$arch")"
    done
}

# The files of the release of `version` made here.
release_artifacts() { # version
    local arch_cpus
    mapfile -t arch_cpus < <(release_architectures)
    artifacts_of "$1" "${arch_cpus[@]}"
}

# The steps of a plan, made of the table: a line a step, `SCRIPT [ARCH]`,
# SCRIPT a maker's or a check's path under release/ (column 4 or 5), ARCH
# for an arch row's; a url row's only with download_url; a script that
# stands on several rows runs once for them (the .deb's maker writes the
# package and its -dbgsym). The makers'
# plan, release_plan, is in the table's order; the checks', check_plan,
# checks the whole release's files (the `all` rows) first, then the rows in
# order, then each SBOM (release/sbom/check.sh FILE).
plan_of() { # column, version, ARCH...
    read_artifacts
    local column=$1 version=$2 arch
    shift 2
    {
        awk -v column="$column" '$3 == "all" { print $column }' <<<"$artifact_list"
        awk -v column="$column" -v url="$download_url" '
            $3 == "once" || ($3 == "url" && url != "") { print $column }
            $3 == "arch" { print $column, "ARCH" }' <<<"$artifact_list" |
            while read -r script each; do
                if [ -z "$each" ]; then
                    echo "$script"
                else
                    for arch in "$@"; do echo "$script $arch"; done
                fi
            done
    } | awk '!seen[$0]++'
}
# The maker of the all row, the checksums, which also signs.
checksums_maker() { read_artifacts; awk '$3 == "all" { print $4 }' <<<"$artifact_list"; }
release_plan() { # version, ARCH...
    read_artifacts
    local last
    # The checksums, of every other file, last.
    last=$(checksums_maker)
    plan_of 4 "$@" | grep -vxF "$last"
    echo "$last"
}
check_plan() { # version, ARCH:CPU...
    read_artifacts
    local version=$1 arch_cpu arches=() name
    shift
    for arch_cpu in "$@"; do arches+=("${arch_cpu%%:*}"); done
    plan_of 5 "$version" "${arches[@]}"
    artifacts_of "$version" "$@" | while read -r name; do
        [[ $name != *.cdx.json ]] || echo "sbom/check.sh ${name%.cdx.json}"
    done
}

# The exit status of a check that was skipped, its tools missing where
# script/bootstrap check-release has not run (release/README.md#missing-tools):
# script/check-release and the suite report it as skipped, not failed.
check_skipped=77

# The files one step of the release writes, a line each: for a maker and
# an architecture, the files of each row it makes (a url row's only with
# download_url), with their SBOMs.
step_outputs() { # version, maker, [ARCH:CPU]
    read_artifacts
    local version=$1 maker=$2 arch_cpu=${3:-} kind name for row_maker check sbom
    while read -r kind name for row_maker check sbom; do
        [ "$row_maker" = "$maker" ] || continue
        row_files "$kind" "$for" "$version" ${arch_cpu:+"$arch_cpu"} | with_sboms "$sbom"
    done <<<"$artifact_list"
}

# The address a release is published at, as script/release --download-url
# takes it: http or https, a host, and a path of the characters that a URL
# of winget's and of Scoop's manifests holds as they are (no blank, quote,
# backslash or `$`, which Scoop would take for a variable), with no query
# or fragment, as the files' names follow it (URL/NAME). Stops on any other,
# naming it.
check_download_url() { # address
    local pattern='^https?://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~%!&()*+,;=:@/-]*)?$'
    [[ $1 =~ $pattern ]] ||
        fail "--download-url $1: not an http or https address of a folder that winget's and Scoop's manifests can name (no blank, quote, \$, query or fragment)"
}

# What a source archive that `git archive` made records of its making: the
# commit, which git writes into its first header (git reads only that, so
# gzip's broken pipe is no failure), and the time, SOURCE_DATE_EPOCH, in
# seconds, which git stamps each of its files with.
source_archive_commit() { # source archive
    git get-tar-commit-id < <(gzip -dc "$1" 2>/dev/null) || fail "$1 records no commit (git archive writes it)"
}
source_archive_epoch() { # source archive
    local stamp
    stamp=$(tar -tvzf "$1" --full-time --utc | awk 'NR == 1 { print $4 "T" $5 "Z" }')
    date -u -d "$stamp" +%s
}

# Run as a program: call the function named.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    "$@"
fi
