#!/usr/bin/env bash
# Checks the Debian package of a release the way Debian's maintainers and
# archive do, in the folder script/release made:
#   - the source package, rebuilt from the source archive, under lintian;
#   - the package's own tests (debian/tests) by autopkgtest, on this
#     machine: the package and the test dependencies it installs are purged
#     afterwards;
#   - piuparts: install, remove and purge in clean chroots of each Debian
#     release the package is made for, leaving no file behind.
# Each tool's output goes to a log, shown when its check fails.
#   debian-package-test.sh DIST VERSION
set -euo pipefail
dist=$(cd "$1" && pwd) version=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=test/package-checks.sh
source "$here/package-checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deb=$dist/program-of-the-year_${version}_$(dpkg --print-architecture).deb
mirror=http://deb.debian.org/debian

step_logs=$work
tar -xzf "$dist/program-of-the-year-$version.tar.gz" -C "$work"
source_tree=$work/program-of-the-year-$version

source_package() {
    (cd "$work" && dpkg-source -b "$source_tree")
    lintian --pedantic --fail-on error,warning "$work/program-of-the-year_$version.dsc"
}
step "lintian on the source package" source_package

installed_packages() { dpkg-query -W -f '${Package}:${Architecture}\n' | sort; }
as_installed() {
    local before status=0
    before=$(installed_packages)
    autopkgtest "$deb" "$source_tree/" -- null || status=$?
    # What autopkgtest installed for the test goes again.
    local added
    added=$(comm -13 <(echo "$before") <(installed_packages))
    if [ -n "$added" ]; then
        # shellcheck disable=SC2086 # one package a word
        DEBIAN_FRONTEND=noninteractive apt-get purge -y $added
    fi
    return "$status"
}
step "autopkgtest" as_installed

step "piuparts on bookworm" piuparts --distribution=bookworm --mirror="$mirror" "$deb"
# Bookworm's piuparts does not know this directory, which trixie's debconf
# leaves behind whatever is installed.
step "piuparts on trixie" piuparts --distribution=trixie --mirror="$mirror" \
    --ignore=/var/cache/debconf/tmp.ci/ "$deb"

echo "the Debian package in $dist passes lintian, autopkgtest and piuparts"
