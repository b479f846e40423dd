# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# What the project's scripts share, sourced by them; CMake runs it to call
# one function, so that the build and the scripts read the same facts:
#   bash script/helpers.sh FUNCTION [ARGUMENT...]
# shellcheck shell=bash

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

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

# One row of a table of planted faults: the check, a command, must fail,
# and its output name what it found; says what it named.
fails_naming() { # what is checked ("an SBOM with ..."), the text to name, command...
    local output
    if output=$("${@:3}" 2>&1); then
        fail "$1 passes the checks"
    fi
    grep -qF -- "$2" <<<"$output" || fail "$1 fails, but not for naming '$2':"$'\n'"$output"
    echo "$1 fails: $(grep -m 1 -F -- "$2" <<<"$output")"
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

# The codename of this Debian release (bookworm, trixie), or nothing; with
# `distro`, its ID and version (debian-12): the one reader of
# /etc/os-release.
this_release() { # [distro]
    (
        [ -r /etc/os-release ] || exit 0
        . /etc/os-release
        if [ "${1:-}" = distro ]; then
            echo "${ID:?in /etc/os-release}-${VERSION_ID:?in /etc/os-release}"
        else
            echo "${VERSION_CODENAME:-}"
        fi
    )
}

# This Debian release as the SBOMs' purls name it, distro=debian-12, for
# cmake/sbom.py and test/sbom_check.py.
this_distro() { this_release distro; }

# The Debian releases the project is made and tested on, oldest first.
debian_releases() { echo bookworm trixie; }

# Reads the list of Linux builds, cmake/linux-builds.txt (its head names the
# columns), once a run: its rows, with their blanks made one, stay in
# linux_build_list for the functions below, which each call it first. A row
# of another number of columns stops it, naming the line. A script whose
# lookups run in subshells, $(triplet_of ARCH) say, calls it first itself,
# so that the subshells take the rows it read.
read_linux_builds() {
    [ -z "${linux_build_list+set}" ] || return 0
    local list=${LINUX_BUILDS_LIST:-$project_root/cmake/linux-builds.txt} number=0 line rows=
    local -a fields
    while IFS= read -r line || [ -n "$line" ]; do
        number=$((number + 1))
        case $line in '#'* | '') continue ;; esac
        read -ra fields <<<"$line"
        [ ${#fields[@]} -eq 7 ] ||
            fail "cmake/linux-builds.txt, line $number: ${#fields[@]} columns, not 7: $line"
        rows+=${fields[*]}$'\n'
    done <"$list"
    linux_build_list=$rows
}

# Every row of the list of Linux builds: arch triplet processor machine
# emulator shipped missing-on. With --packages, for CMake's reader
# (cmake/linux-builds.cmake), each row also has the packages that build and
# run it here (linux_build_packages), separated by commas.
linux_build_rows() { # [--packages]
    read_linux_builds
    local arch triplet processor machine emulator shipped missing_on
    while read -r arch triplet processor machine emulator shipped missing_on; do
        [ -n "$arch" ] || continue
        if [ "${1:-}" = --packages ]; then
            echo "$arch $triplet $processor $machine $emulator $shipped $missing_on" \
                "$(linux_build_packages "$triplet" "$emulator" | paste -sd ,)"
        else
            echo "$arch $triplet $processor $machine $emulator $shipped $missing_on"
        fi
    done <<<"$linux_build_list"
}

# The Debian packages that build a row's program here, Debian's cross
# compiler for its triplet, and run it, qemu-user where the row has an
# emulator: for the suite, the release and its checks, and script/cross-build
# (which runs nothing: no emulator, -).
linux_build_packages() { # triplet, emulator or -
    echo "g++-$1"
    [ "$2" = - ] || echo qemu-user
}

# The rows of the list of Linux builds, without those whose compiler this
# release's archive lacks (their last column).
linux_builds() {
    read_linux_builds
    local release arch triplet processor machine emulator shipped missing_on
    release=$(this_release)
    while read -r arch triplet processor machine emulator shipped missing_on; do
        [ -n "$arch" ] || continue
        [[ -n $release && ,$missing_on, == *,"$release",* ]] && continue
        echo "$arch $triplet $processor $machine $emulator $shipped $missing_on"
    done <<<"$linux_build_list"
}

# One column of the row for a Debian architecture.
linux_build_column() { # architecture, column number (1 for arch)
    read_linux_builds
    local rows
    rows=$(linux_builds) || exit 1
    awk -v arch="$1" -v column="$2" '$1 == arch { print $column; found = 1 } END { exit !found }' <<<"$rows" ||
        fail "no row for $1 in cmake/linux-builds.txt"
}

# The Debian architectures the release cross-builds for, besides this
# machine's own: a package each, and a static tarball.
shipped_architectures() {
    read_linux_builds
    linux_builds | awk '$6 == "yes" { print $1 }'
}

# The processor of a Debian architecture as `uname -m` names it, as the
# tarballs are named: this machine's own, or the list's processor column.
cpu_of() { # Debian architecture
    if [ "$1" = "$(dpkg --print-architecture)" ]; then
        uname -m
    else
        linux_build_column "$1" 3
    fi
}

# The GNU triplet of a Debian architecture of the list.
triplet_of() { linux_build_column "$1" 2; } # Debian architecture

# Reads script/packages.txt once a run, as read_linux_builds reads its list:
# its rows, but comments, stay in package_list, each as its first column (a
# Debian package, or the package-lock.json of a folder's npm packages), its
# commands and its tests' prefixes, separated by blanks.
read_packages() {
    [ -z "${package_list+set}" ] || return 0
    local package commands tests rows=
    while read -r package commands tests; do
        case $package in '#'* | '') continue ;; esac
        rows+="$package $commands $tests"$'\n'
    done <"$project_root/script/packages.txt"
    package_list=$rows
}

# The Debian packages a command needs (script/packages.txt), one a line,
# with those of the Linux builds it makes or runs (linux_build_packages):
# for the suite, each row's; for the release, a shipped row's cross
# compiler, crossbuild-essential and the libraries its package is linked
# against; for the release's checks, a shipped row's; for
# script/cross-build, the compiler of the architecture named.
packages_for() { # command [architecture, for cross-build]
    read_packages
    local package commands
    while read -r package commands _; do
        [[ -n $package && $package != */package-lock.json ]] || continue
        if [[ ,$commands, == *,"$1",* ]]; then echo "$package"; fi
    done <<<"$package_list"
    case $1 in test | release | check-release | cross-build) ;; *) return 0 ;; esac
    read_linux_builds
    local arch triplet processor machine emulator shipped missing_on
    while read -r arch triplet processor machine emulator shipped missing_on; do
        case $1 in
        test)
            linux_build_packages "$triplet" "$emulator"
            ;;
        release)
            [ "$shipped" = yes ] || continue
            linux_build_packages "$triplet" -
            printf '%s\n' "crossbuild-essential-$arch" "libc6:$arch" "libstdc++6:$arch" "libgcc-s1:$arch"
            ;;
        check-release)
            [ "$shipped" = yes ] || continue
            linux_build_packages "$triplet" "$emulator"
            ;;
        cross-build)
            if [ "$arch" = "$2" ]; then linux_build_packages "$triplet" -; fi
            ;;
        esac
    done < <(linux_builds)
}

# The folders whose npm packages a command needs, one a line: those whose
# package-lock.json script/packages.txt names with the command.
npm_folders_for() { # command
    read_packages
    local package commands
    while read -r package commands _; do
        [[ $package == */package-lock.json ]] || continue
        if [[ ,$commands, == *,"$1",* ]]; then echo "${package%/package-lock.json}"; fi
    done <<<"$package_list"
}

# The Debian packages of script/packages.txt that tests need, for the
# suite's skip_tests (test/program-tests.cmake): a line for each prefix of
# the tests' column, the prefix and its packages, in the order of the list;
# then, for each command named, a line `COMMAND: PACKAGE...`, its
# packages_for.
packages_of_tests() { # [command...]
    read_packages
    local package commands tests prefix command
    local -a prefixes=()
    local -A packages=()
    while read -r package commands tests; do
        for prefix in $tests; do
            [ -n "${packages[$prefix]+set}" ] || prefixes+=("$prefix")
            packages[$prefix]+=" $package"
        done
    done <<<"$package_list"
    for prefix in "${prefixes[@]}"; do
        echo "$prefix${packages[$prefix]}"
    done
    for command in "$@"; do
        echo "$command: $(packages_for "$command" | paste -sd ' ')"
    done
}

# The name of one file of a release, or of the folder an archive of it
# unpacks to, by its kind, and the one place that spells them:
#   artifact_name deb|dbgsym VERSION ARCH             a Debian package; its debugging symbols
#   artifact_name linux-tarball|linux-folder VERSION CPU   the static program for Linux on CPU
#   artifact_name rpm VERSION CPU                     the RPM package of that static program
#   artifact_name win32-zip|win32-folder VERSION      the Windows program
#   artifact_name wasi-tarball|wasi-folder VERSION    the WebAssembly module
#   artifact_name web-zip|web-folder VERSION          the web page
#   artifact_name oci VERSION                         the container image of the Linux programs
#   artifact_name web-notices VERSION                 the page's licence notices, in its folder: a
#                                                     name plain servers send as text
#   artifact_name source|source-folder VERSION        the source archive
#   artifact_name sbom-of|spdx-of FILE                the SBOM beside an artifact; the SPDX
#                                                     document beside the source
#   artifact_name provenance VERSION                  how the release was made (SLSA provenance)
#   artifact_name checksums VERSION                   the checksums of the release's files
#   artifact_name signature-of FILE                   the armoured detached signature of a file
# ARCH is a Debian architecture, CPU a processor as `uname -m` names it
# (cpu_of). debhelper names the packages, rpmbuild the RPMs
# (rpm/make-rpm.py), CPack the archives and their
# folders (<project>-<version>-<CPACK_SYSTEM_NAME>, cmake/packaging.cmake),
# cmake/sbom.py and CPack the SBOMs: the release stops where dist/ holds
# other names than artifacts_of's, and the suite's packaging and SBOM tests
# look for what they pack under these names. The web page's folder, ZIP
# and notices are named here for cmake/web.cmake; cmake/sbom.py and test/sbom_check.py
# know the container image by its name's end, -oci.tar (and sbom.py an RPM
# by .rpm); the RPM's 1 is the Release of rpm/program-of-the-year.spec.in.
artifact_name() { # kind, version or file, [architecture or processor]
    local program=program-of-the-year arguments=2
    case $1 in deb | dbgsym | linux-* | rpm) arguments=3 ;; esac
    [ $# -eq "$arguments" ] || fail "artifact_name $*: $1 takes $((arguments - 1)) arguments"
    case $1 in
    deb) echo "${program}_$2_$3.deb" ;;
    dbgsym) echo "$program-dbgsym_$2_$3.deb" ;;
    linux-folder) echo "$program-$2-linux-$3" ;;
    linux-tarball) echo "$program-$2-linux-$3.tar.gz" ;;
    rpm) echo "$program-$2-1.$3.rpm" ;;
    win32-folder) echo "$program-$2-win32" ;;
    win32-zip) echo "$program-$2-win32.zip" ;;
    wasi-folder) echo "$program-$2-wasm32-wasi" ;;
    wasi-tarball) echo "$program-$2-wasm32-wasi.tar.gz" ;;
    web-folder) echo "$program-$2-web" ;;
    web-zip) echo "$program-$2-web.zip" ;;
    oci) echo "$program-$2-oci.tar" ;;
    web-notices) echo NOTICES.txt ;;
    source-folder) echo "$program-$2" ;;
    source) echo "$program-$2.tar.gz" ;;
    sbom-of) echo "$2.cdx.json" ;;
    spdx-of) echo "$2.spdx" ;;
    provenance) echo "$program-$2.provenance.json" ;;
    checksums) echo SHA256SUMS ;;
    signature-of) echo "$2.asc" ;;
    *) fail "artifact_name: no kind $1" ;;
    esac
}

# The files of a release, but SHA256SUMS and the signatures, in name order
# (artifact_name): for each Debian architecture it builds, given with its
# processor as ARCH:CPU, the package, its debugging symbols, the static
# tarball and its RPM; then the Windows ZIP, the WebAssembly tarball, the web page's ZIP
# and the source; the container image of every architecture's program;
# beside each that holds the program (all but the -dbgsym
# package and the source) its SBOM, beside the source its SPDX document;
# and the provenance, whose subjects are all the others.
# README.md's Installing table shows them as `artifacts_of '<version>'
# '<arch>:<cpu>'` prints them (docs.facts).
artifacts_of() { # version, ARCH:CPU...
    local version=$1 arch_cpu file
    shift
    {
        {
            for arch_cpu in "$@"; do
                artifact_name deb "$version" "${arch_cpu%%:*}"
                artifact_name linux-tarball "$version" "${arch_cpu#*:}"
                artifact_name rpm "$version" "${arch_cpu#*:}"
            done
            artifact_name win32-zip "$version"
            artifact_name wasi-tarball "$version"
            artifact_name web-zip "$version"
            artifact_name oci "$version"
        } | while read -r file; do
            echo "$file"
            artifact_name sbom-of "$file"
        done
        for arch_cpu in "$@"; do
            artifact_name dbgsym "$version" "${arch_cpu%%:*}"
        done
        artifact_name source "$version"
        artifact_name spdx-of "$(artifact_name source "$version")"
        artifact_name provenance "$version"
    } | LC_ALL=C sort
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

# The files of a release that `script/release --sign` signs, SHA256SUMS
# (which covers every other file) and the source archive (which uscan
# checks), each with its signature beside it (`artifact_name signature-of`).
signed_files() { # version
    artifact_name checksums "$1"
    artifact_name source "$1"
}

# Signs the files signed_files names in a release's folder, each with an
# armoured detached signature beside it, by a key of GnuPG's keyring
# (GNUPGHOME as usual): the last step of `script/release --sign`.
sign_release() { # folder, version, key id or fingerprint
    local file
    for file in $(signed_files "$2"); do
        gpg --batch --yes --quiet --local-user "$3" --armor --detach-sign \
            --output "$1/$(artifact_name signature-of "$file")" "$1/$file"
    done
}

# Checks a release's folder: that its checksums file names exactly the
# files of the release (given, one a line) and each file's checksum is
# right; that it holds either no signatures or every one; and, with a
# public key file (armoured, as `gpg --export --armor` writes it), that
# every signature is good, made by that key (gpgv). Names what is wrong.
# Other files of the folder are not its business (a download's folder).
check_release_files() { # folder, version, files of the release, [public key file]
    local dist=$1 version=$2 files=$3 key=${4:-} checksums file keyring signed=0 unsigned=0
    checksums=$(artifact_name checksums "$version")
    [ -f "$dist/$checksums" ] || fail "$dist holds no $checksums"
    [ "$(awk '{ print $2 }' "$dist/$checksums" | LC_ALL=C sort)" = "$files" ] ||
        fail "$dist/$checksums names:"$'\n'"$(awk '{ print $2 }' "$dist/$checksums")"$'\n'"not the release's files:"$'\n'"$files"
    (cd "$dist" && sha256sum --strict --quiet -c "$checksums") || fail "$dist: a checksum of $checksums does not match"
    for file in $(signed_files "$version"); do
        if [ -e "$dist/$(artifact_name signature-of "$file")" ]; then
            signed=$((signed + 1))
        else
            unsigned=$((unsigned + 1))
        fi
    done
    if [ "$signed" = 0 ]; then
        [ -z "$key" ] || fail "$dist is not signed, and a key to check its signatures was given"
        echo "$dist: every checksum is right; the release is not signed"
        return 0
    fi
    [ "$unsigned" = 0 ] ||
        fail "$dist holds either none or all of the signatures of:"$'\n'"$(signed_files "$version")"$'\n'"but not some"
    if [ -z "$key" ]; then
        echo "$dist: every checksum is right; its signatures are not checked (no key given)"
        return 0
    fi
    keyring=$(mktemp -d)
    # A keyring of the one key, for gpgv; gpg --dearmor reads no keyring.
    GNUPGHOME=$keyring gpg --batch --quiet --dearmor <"$key" >"$keyring/key.gpg" ||
        { rm -rf "$keyring"; fail "$key: not an armoured public key"; }
    for file in $(signed_files "$version"); do
        if ! gpgv --quiet --keyring "$keyring/key.gpg" "$dist/$(artifact_name signature-of "$file")" "$dist/$file"; then
            rm -rf "$keyring"
            fail "$dist/$file: its signature is not good by the key of $key"
        fi
    done
    rm -rf "$keyring"
    echo "$dist: every checksum is right, and every signature is good by the key of $key"
}

# The files of the release of `version` made here: this machine's
# architecture and those the list of Linux builds ships.
release_artifacts() { # version
    local arch arch_cpus=()
    for arch in "$(dpkg --print-architecture)" $(shipped_architectures); do
        arch_cpus+=("$arch:$(cpu_of "$arch")")
    done
    artifacts_of "$1" "${arch_cpus[@]}"
}

# The options Node.js needs to run a WASI module: Node.js 18 (Debian 12's)
# has WASI behind a flag, which 20 has by default.
node_wasi_options() { # node
    local version
    version=$("$1" --version)
    echo --no-warnings
    [[ $version != v1[0-9].* ]] || echo --experimental-wasi-unstable-preview1
}

# The disk each command of README's Quick start takes on a new machine of
# each Debian release, from script/quick-start-disk.txt: one line a figure,
# "release GiB command", the command as README names it. A row whose
# release is none of debian_releases, or whose figure is no number, stops
# it, naming the line.
quick_start_disk() {
    local number=0 release figure command
    while read -r release figure command; do
        number=$((number + 1))
        case $release in '#'* | '') continue ;; esac
        [[ " $(debian_releases) " == *" $release "* ]] ||
            fail "script/quick-start-disk.txt, line $number: $release is none of $(debian_releases)"
        [[ $figure =~ ^[0-9]+(\.[0-9]+)?$ && -n $command ]] ||
            fail "script/quick-start-disk.txt, line $number: not a release, a figure in GiB and a command"
        echo "$release $figure $command"
    done <"$project_root/script/quick-start-disk.txt"
}

# Run as a program: call the function named.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    "$@"
fi
