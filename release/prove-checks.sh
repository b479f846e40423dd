#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Proves that the checks of what only a release makes refuse what they
# exist to refuse (script/prove-checks runs it): on a made release, for
# each row of the table below, a copy of the release's folder with that
# one fault planted, and the row's check run on it as script/check-release
# runs it (the same environment, the release's unpacked source archive);
# the check must fail, and its output name the fault. The checks are the
# Debian package's and its -dbgsym's (deb/check.sh), the RPM's
# (rpm/check.sh), the image's with the names it gives each engine's store
# and its runs under podman and Docker (image/check.sh, names.sh,
# podman.sh, docker.sh), the folder's checksums and signatures
# (signing/check.sh), the provenance (provenance/check.sh) and
# script/check-release itself. Faults are planted in copies: a .deb
# unpacked and packed again (dpkg-deb), an RPM made again by the release's
# maker (rpm/make-rpm.py, from a copy of the source tree with its spec
# changed, or from a tarball with another program), an image written again
# by the release's oci.py (plant.py), SHA256SUMS signed again by a
# throwaway key of the proof's own; nothing of the release changes. The
# checks on the release as made are script/check-release's. Every fault
# not refused, or refused without naming it, is named at the end, and the
# proof fails. Needs root (the image's engines); installs what
# script/check-release does (script/bootstrap check-release); cleans up as
# the image's check does, and checks that no container, image, daemon or
# folder of podman's or Docker's is left.
#   script/prove-checks DIST VERSION TEST_BUILD [--key KEY] [--windows-cert CERT]
# The arguments are script/check-release's, which its own row is given;
# the rows of the signatures give the check the public half of the proof's
# own keys instead. TEST_BUILD's build (build/dev) must hold the clang and
# libc++ build's program. Where lintian or rpmlint refuses a fault before
# the check's own test of it runs (a package's name, architecture or
# dependencies, the RPM's release, which its file name carries), the row
# expects lintian's or rpmlint's tag. The packages' faults are planted in
# this machine's architecture's. PROVE_FAULTS and PROVE_LOGS, below, rerun
# some rows and keep their logs.
set -euo pipefail
usage="usage: script/prove-checks DIST VERSION TEST_BUILD [--key KEY] [--windows-cert CERT]"
[ $# -ge 3 ] || { echo "$usage" >&2; exit 2; }
dist=$1 version=$2 test_build=$3 key='' windows_cert=''
shift 3
while [ $# -gt 0 ]; do
    case $1 in
    --key) key=$(realpath "${2:?--key takes a public key file}"); shift ;;
    --windows-cert) windows_cert=$(realpath "${2:?--windows-cert takes a certificate}"); shift ;;
    *) echo "$usage" >&2; exit 2 ;;
    esac
    shift
done
room=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=release/artifacts.sh
source "$room/artifacts.sh"
[ "$(id -u)" = 0 ] || fail "script/prove-checks needs root: the image's check runs podman and a Docker daemon"
dist=$(cd "$dist" && pwd) test_build=$(cd "$test_build" && pwd)
"$project_root/script/bootstrap" --quiet check-release
provenance=$(artifact_name provenance "$version")
[ -f "$dist/$provenance" ] || fail "$dist holds no $provenance"
native=$(dpkg --print-architecture)
other_program=$test_build/../clang-libcxx/program-of-the-year
[ -x "$other_program" ] || fail "no clang and libc++ build's program, $other_program (script/test builds it)"

scratch=$(mktemp -d)
export GNUPGHOME=$scratch/gnupg
cleanup() {
    [ ! -d "$GNUPGHOME" ] || gpgconf --kill all 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
tar -xzf "$dist/$(artifact_name source "$version")" -C "$scratch"
# The clang and libc++ build's program, stripped as the release's are.
strip -o "$scratch/other-program" "$other_program"
source_tree=$scratch/$(artifact_name source-folder "$version")
epoch=$(source_archive_epoch "$dist/$(artifact_name source "$version")")
export CHECK_VERSION=$version CHECK_TEST_BUILD=$test_build CHECK_SOURCE=$source_tree CHECK_KEY=$key
export CHECK_WINDOWS_CERT=$windows_cert
CHECK_DOWNLOAD_URL=$(python3 "$room/provenance/provenance.py" download-url "$dist/$provenance")
export CHECK_DOWNLOAD_URL
engine_traces() {
    {
        find /var/lib/containers /run/containers /run/libpod /run/runc /etc/docker /run/docker /run/containerd \
            /var/lib/docker /var/lib/containerd /run/docker.sock 2>/dev/null || true
        find /sys/fs/cgroup -maxdepth 3 -type d -name 'program-of-the-year-check-*' 2>/dev/null || true
        pgrep -a -x dockerd || true
        pgrep -a -x containerd || true
    } | LC_ALL=C sort
}
engines_before=$(engine_traces)

# The files of the release, by kind.
deb=$(artifact_name deb "$version" "$native")
dbgsym=$(artifact_name dbgsym "$version" "$native")
rpm=$(artifact_name rpm "$version" "$(cpu_of "$native")")
tarball=$(artifact_name linux-tarball "$version" "$(cpu_of "$native")")
image=$(artifact_name oci "$version")
checksums=$(artifact_name checksums "$version")

# Planting: each function plants its fault in the copy of the release in
# the current folder, its arguments the table's.

# A .deb of the copy unpacked, changed by a command run in its tree, and
# packed again, its md5sums those of its files as changed.
repack() { # .deb, command...
    rm -rf repack
    dpkg-deb -R "$1" repack
    (cd repack && eval "${*:2}")
    (cd repack && find . -path ./DEBIAN -prune -o -type f -printf '%P\n' | LC_ALL=C sort | xargs -r md5sum >DEBIAN/md5sums)
    rm "$1"
    dpkg-deb --root-owner-group -Zxz -b repack "$1" >/dev/null
    rm -rf repack
}
field() { # .deb, field, value
    repack "$1" "sed -i 's/^$2: .*/$2: $3/' DEBIAN/control"
}
# The RPM made again by the release's maker from a copy of the source tree
# whose spec a sed command changes, of a tarball of the copy.
remake_rpm() { # sed command of the spec, [tarball]
    local tree
    tree=$(mktemp -d "$scratch/tree.XXXX")
    cp -a "$source_tree/." "$tree"
    sed -i "$1" "$tree/release/rpm/program-of-the-year.spec.in"
    mkdir made
    SOURCE_DATE_EPOCH=$epoch python3 "$tree/release/rpm/make-rpm.py" "${2:-$tarball}" "$(cpu_of "$native")" made \
        --runtimes "$test_build/../runtimes.tsv" >made.log 2>&1 || { cat made.log; fail "rpm/make-rpm.py failed"; }
    mv made/*.rpm "$rpm"
    rm -rf made made.log "$tree"
}
# The program of a package or the tarball with one byte of a text of its
# changed, otherwise the same: a program whose dialogue fails.
change_text() { # program
    python3 "$room/plant.py" text "$1" changed "$source_tree/test/dialogue-texts.txt"
    mv changed "$1"
}
# The tarball's program, its text changed, in the file given.
tarball_program_changed() { # output
    tar -xzf "$tarball" -O --wildcards '*/bin/program-of-the-year' >"$1"
    chmod 755 "$1"
    change_text "$1"
}
# The tarball of the copy with another program.
program_in_tarball() { # program
    python3 "$room/plant.py" tarball "$tarball" planted.tar.gz bin/program-of-the-year "$1"
    mv planted.tar.gz "$tarball"
}
# The image of the copy written again with a fault of plant.py's.
plant_image() { # fault
    SOURCE_DATE_EPOCH=$epoch python3 "$room/plant.py" image "$image" planted "$source_tree" "$1"
    mv planted "$image"
}
# SHA256SUMS and the signed files signed again by a throwaway key of the
# proof's own, whose public half the check is then given (in the file
# check-key, which the run reads); with "another", the check is given
# another throwaway key's instead, which did not sign them.
resign() { # [another]
    local name
    if [ ! -d "$GNUPGHOME" ]; then
        mkdir -m 700 "$GNUPGHOME"
        for name in proof another; do
            gpg --batch --quiet --passphrase '' --quick-gen-key "A throwaway key <$name@example.invalid>" ed25519 sign never
            gpg --batch --armor --export "$name@example.invalid" >"$scratch/$name-key.asc"
        done
    fi
    # shellcheck source=release/signing/signing.sh
    source "$room/signing/signing.sh"
    sign_release . "$version" proof@example.invalid
    echo "$scratch/${1:-proof}-key.asc" >"$scratch/check-key"
}
sums_again() { # awk program rewriting SHA256SUMS
    awk "$1" "$checksums" >sums && mv sums "$checksums"
    resign
}
# The provenance of the copy with one of these faults, each a jq filter.
provenance_fault() { # fault
    local dependencies=.predicate.buildDefinition.resolvedDependencies external=.predicate.buildDefinition.externalParameters
    local internal=.predicate.buildDefinition.internalParameters filter
    case $1 in
    no-osslsigncode) filter="del(${dependencies}[] | select(.name | startswith(\"osslsigncode\")))" ;;
    sha256) filter="(.subject[] | select(.name == \"$deb\") | .digest.sha256) |= (if startswith(\"0\") then \"1\" else \"0\" end) + .[1:]" ;;
    no-subject) filter="del(.subject[] | select(.name == \"$rpm\"))" ;;
    extra-subject) filter=".subject += [{name: \"STRAY\", digest: {sha256: (\"0\" * 64)}}]" ;;
    commit) filter="$external.source.gitCommit = \"$(printf '0%.0s' {1..40})\"" ;;
    archive) filter="$external.source.archive.digest.sha256 |= (if startswith(\"0\") then \"1\" else \"0\" end) + .[1:]" ;;
    epoch) filter="$internal.SOURCE_DATE_EPOCH += 1" ;;
    address) filter="$external.downloadUrl = \"https://example.invalid/elsewhere/\"" ;;
    distro) filter="$internal.distro = \"debian-11\"" ;;
    package) filter="(${dependencies}[] | select(.name == \"dpkg-dev\") | .uri) |= sub(\"@[^?]*\"; \"@0.1\")" ;;
    *) fail "no provenance fault $1" ;;
    esac
    jq -c "$filter" "$provenance" >edited
    mv edited "$provenance"
}

# The table: one row a fault. Its check (as check_plan names it, with its
# argument), the fault's name, the planting command, and what the check's
# output must hold, separated by |.
faults=$(
    cat <<EOF
deb/check.sh $native|version-1.0.1|field $deb Version 1.0.1|$deb: Version field
deb/check.sh $native|another-package-name|field $deb Package program-of-the-month|program-of-the-month: no-copyright-file
deb/check.sh $native|another-architecture|field $deb Architecture i386|binary-from-other-architecture
deb/check.sh $native|no-depends|repack $deb "sed -i '/^Depends:/d' DEBIAN/control"|undeclared-elf-prerequisites
deb/check.sh $native|stray-file|repack $deb 'echo stray >usr/share/doc/program-of-the-year/STRAY'|./usr/share/doc/program-of-the-year/STRAY
deb/check.sh $native|no-manual-page|repack $deb 'rm usr/share/man/man1/program-of-the-year.1.gz'|no-manual-page
deb/check.sh $native|static-program|repack $deb 'tar -xzf $dist/$tarball -O --wildcards "*/bin/program-of-the-year" >usr/bin/program-of-the-year'|shared-library-lacks-prerequisites
deb/check.sh $native|another-dialogue|repack $deb 'change_text usr/bin/program-of-the-year'|the dialogue of
deb/check.sh $native|dbgsym-no-copyright|repack $dbgsym 'rm usr/share/doc/program-of-the-year-dbgsym && mkdir usr/share/doc/program-of-the-year-dbgsym'|no-copyright-file
deb/check.sh $native|dbgsym-no-debug-symbols|repack $dbgsym 'strip --strip-debug usr/lib/debug/.build-id/*/*.debug'|debug-file-with-no-debug-symbols
deb/check.sh $native|dbgsym-version-1.0.1|field $dbgsym Version 1.0.1|$dbgsym: Version field
deb/check.sh $native|dbgsym-depends-1.0.1|field $dbgsym Depends 'program-of-the-year (= 1.0.1)'|$dbgsym: Depends
deb/check.sh $native|dbgsym-non-debug-file|repack $dbgsym 'mkdir -p usr/bin && echo stray >usr/bin/stray'|non-debug-file-in-debug-package
rpm/check.sh $native|another-program|program_in_tarball $scratch/other-program && remake_rpm '' && cp $dist/$tarball $tarball|its program is not the tarball's
rpm/check.sh $native|release-2|remake_rpm 's/^Release: .*/Release: 2/'|non-coherent-filename
rpm/check.sh $native|another-packager|remake_rpm 's/^Packager: .*/Packager: someone <someone@example.invalid>/'|its name, version, release, architecture, Packager
rpm/check.sh $native|requires|remake_rpm 's/^AutoReqProv: .*/&\nRequires: bash/'|requires:
rpm/check.sh $native|stray-document|remake_rpm 's#^%files#echo stray >%{buildroot}%{_defaultdocdir}/%{name}/STRAY\n&#'|/usr/share/doc/program-of-the-year/STRAY
rpm/check.sh $native|rpmlint-warning|remake_rpm 's/^Summary: .*/&./'|summary-ended-with-dot
rpm/check.sh $native|another-dialogue|tarball_program_changed ../changed-program && program_in_tarball ../changed-program && remake_rpm ''|the dialogue of
image/check.sh|owners-1000|plant_image owners|entries not 0:0
image/check.sh|another-time|plant_image time|entries not 0:0
image/check.sh|stray-file|plant_image stray|usr/share/doc/program-of-the-year/STRAY
image/check.sh|another-licence|plant_image licence|/usr/share/doc/program-of-the-year/LICENSE is not its tarball's
image/check.sh|extra-layer-sh|plant_image layer|2 layers, not 1
image/check.sh|more-manifests|plant_image manifests|manifests, not one for each of
image/check.sh|platform-order|plant_image order|: the platforms
image/check.sh|another-version-label|plant_image labels|: the labels
image/check.sh|another-entrypoint|plant_image entrypoint|or the program not its entrypoint
image/check.sh|another-maker|plant_image history|names no script of
image/check.sh|another-architecture|plant_image architecture|not its architecture
image/check.sh|named-latest|plant_image names|index.json does not name one image index
image/check.sh|docker-tags-swapped|plant_image tags|not the index's blobs and tags
image/check.sh|no-docker-manifest|plant_image no-docker|no manifest.json
image/check.sh|unknown-user|plant_image user|the dialogue of oci-archive:
image/check.sh|no-variant|plant_image variant|Docker's program-of-the-year:$version-
signing/check.sh|sums-twice-and-missing|sums_again 'NR == 1 { first = \$0 } NR != 2 { print } END { print first }'|$checksums names:
signing/check.sh|stray-file|echo stray >STRAY|holds:;STRAY
signing/check.sh|sum-differs|sums_again '{ if (!done) { sub(/^./, \$1 ~ /^0/ ? "1" : "0"); done = 1 } print }'|a checksum of $checksums does not match
signing/check.sh|another-signer|resign another|$checksums: its signature is not good
signing/check.sh|signature-of-another-file|resign && cp $(artifact_name signature-of "$(artifact_name source "$version")") $(artifact_name signature-of "$checksums")|$checksums: its signature is not good
provenance/check.sh|no-osslsigncode|provenance_fault no-osslsigncode|resolved dependency osslsigncode: missing
provenance/check.sh|a-sha256-wrong|provenance_fault sha256|subject $deb: sha256
provenance/check.sh|a-subject-missing|provenance_fault no-subject|subject $rpm: missing
provenance/check.sh|a-subject-more|provenance_fault extra-subject|subject STRAY: not a file of the release
provenance/check.sh|another-source-archive-sha256|provenance_fault archive|buildDefinition.externalParameters: 
provenance/check.sh|another-commit|provenance_fault commit|buildDefinition.externalParameters: ;"gitCommit": "0000000000000000000000000000000000000000"
provenance/check.sh|another-epoch|provenance_fault epoch|buildDefinition.internalParameters: {"SOURCE_DATE_EPOCH": $((epoch + 1))
provenance/check.sh|another-address|provenance_fault address|buildDefinition.externalParameters: {"downloadUrl": "https://example.invalid/elsewhere/"
provenance/check.sh|another-distro|provenance_fault distro|buildDefinition.internalParameters: ;"distro": "debian-11"
provenance/check.sh|a-package-version|provenance_fault package|dpkg-dev:all: the release was made with 0.1
check-release.sh|stray-file|echo stray >STRAY|== signing/check.sh;holds:;STRAY
EOF
)

# Whether a log holds each of the texts given, separated by ;.
names_all() { # log, texts
    local text
    local -a texts
    IFS=';' read -ra texts <<<"$2"
    for text in "${texts[@]}"; do
        grep -qF -- "$text" "$1" || return 1
    done
}
results=() missed=()
# PROVE_FAULTS, an extended regular expression, picks the rows whose
# "check: fault" it matches (to rerun some); PROVE_LOGS, a folder, keeps each
# row's log there.
faults=$(while IFS='|' read -r check fault rest; do
    ! grep -qE -- "${PROVE_FAULTS:-.}" <<<"$check: $fault" || echo "$check|$fault|$rest"
done <<<"$faults")
[ -n "$faults" ] || fail "PROVE_FAULTS=$PROVE_FAULTS picks no row of the table"
while IFS='|' read -r check fault planting expected; do
    copy=$scratch/copy
    rm -rf "$copy"
    cp -a "$dist" "$copy"
    log=$scratch/$(tr ' /' '--' <<<"$check")-$fault.log
    rm -f "$scratch/check-key"
    (cd "$copy" && eval "$planting") >"$log" 2>&1 || { cat "$log"; fail "$check: planting $fault failed"; }
    CHECK_KEY=$key
    [ ! -f "$scratch/check-key" ] || CHECK_KEY=$(cat "$scratch/check-key")
    started=$SECONDS
    read -r script argument <<<"$check"
    status=0
    if [ "$script" = check-release.sh ]; then
        "$room/check-release.sh" "$copy" "$version" "$test_build" ${key:+--key "$key"} \
            ${windows_cert:+--windows-cert "$windows_cert"} >>"$log" 2>&1 || status=$?
    else
        CHECK_DIST=$copy "$room/$script" ${argument:+"$argument"} >>"$log" 2>&1 || status=$?
    fi
    if [ "$status" = 0 ]; then
        verdict="NOT REFUSED"
        missed+=("$check: $fault: not refused")
    elif ! names_all "$log" "$expected"; then
        verdict="refused, but not naming it"
        missed+=("$check: $fault: refused, but its output names no \"$expected\"")
    else
        verdict=refused
    fi
    results+=("$check: $fault: $verdict ($((SECONDS - started)) s)")
    echo "== $check: $fault: $verdict, in $((SECONDS - started)) s"
    [ "$verdict" = refused ] || tail -n 20 "$log" | sed 's/^/    /'
    [ -z "${PROVE_LOGS:-}" ] || cp "$log" "$PROVE_LOGS/"
done <<<"$faults"
rm -rf "$scratch/copy"

engines_after=$(engine_traces)
left=$(comm -13 <(echo "$engines_before") <(echo "$engines_after"))
[ -z "$left" ] || missed+=("podman's or Docker's traces left:"$'\n'"$left")
if [ ${#missed[@]} -gt 0 ]; then
    printf '%s\n' "${missed[@]}" >&2
    fail "${#missed[@]} of the ${#results[@]} planted faults are not refused as they should be"
fi
echo "the release's checks refuse each of the ${#results[@]} faults planted, naming it; no container, image, daemon or folder of the engines is left"
