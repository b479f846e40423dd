#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Checks the RPM of the static program for a Debian architecture: rpmlint,
# with the project's rpmlintrc (less the filters marked for another
# rpmlint than this one) and the licences of the source's LICENSES/ as the
# valid ones (Debian's rpmlint comes with an empty list, and calls any
# licence invalid), says nothing, not even a warning; its name, version,
# release, architecture and Packager (debian/control's Maintainer) are the
# release's, it depends on nothing but rpm's own features and carries no
# signature. Installed into an empty root (with --ignorearch for another
# processor's), without --nodeps, it verifies (rpm -V), holds exactly the
# program, the manual page and the documents (cmake/documents.cmake:
# %license those of its licences part, %doc the others), its program is
# the tarball's, byte for byte, and the dialogue suite passes against it
# there. Its tools: rpm and rpmlint (release/README.md#missing-tools).
#   rpm/check.sh ARCH
# shellcheck source=release/checker.sh
source "$(dirname "${BASH_SOURCE[0]}")/../checker.sh"
arch=${1:?a Debian architecture}
need_tools "the RPM's checks" rpm:rpm rpm2cpio:rpm rpmlint:rpmlint
choose_launcher "$arch"
# The RPM's release, as the release's spec gives it.
rpm_release() { sed -n 's/^Release: *//p' "$source_tree/release/rpm/program-of-the-year.spec.in"; }
cpu=$(cpu_of "$arch")
package=$dist/$(artifact_name rpm "$version" "$cpu")
if [[ $(rpmlint --version) == 2.4.* ]]; then
    cat "$release_room/rpm/rpmlintrc"
else
    grep -v '# rpmlint 2\.4$' "$release_room/rpm/rpmlintrc"
fi >"$work/rpmlintrc"
source_licences | sed 's/.*/"&"/' | paste -sd , | sed 's/^/ValidLicenses = [/; s/$/]/' >"$work/rpmlint.toml"
rpmlint --strict --config "$work/rpmlint.toml" --rpmlintrc "$work/rpmlintrc" "$package"
queried=$(rpm -qp --qf '%{NAME} %{VERSION} %{RELEASE} %{ARCH}|%{PACKAGER}|%{SIGPGP:pgpsig}%{RSAHEADER:pgpsig}' "$package")
[ "$queried" = "program-of-the-year $version $(rpm_release) $cpu|$(python3 "$release_room/project.py" maintainer "$source_tree")|(none)(none)" ] ||
    fail "$package: its name, version, release, architecture, Packager and signatures are: $queried"
requires=$(rpm -qpR "$package" | grep -v '^rpmlib(' || true)
[ -z "$requires" ] || fail "$package requires:"$'\n'"$requires"
root=$work/rpm-root
mkdir "$root"
rpm --root "$root" --initdb
ignore_arch=()
[ "$arch" = "$native" ] || ignore_arch=(--ignorearch)
rpm --root "$root" -ivh "${ignore_arch[@]}" "$package"
rpm --root "$root" -V program-of-the-year
files=$(rpm --root "$root" -ql program-of-the-year | LC_ALL=C sort)
paths=(/usr/bin/program-of-the-year /usr/share/man/man1/program-of-the-year.1.bz2
    /usr/share/doc/program-of-the-year /usr/share/licenses/program-of-the-year)
for document in "${documents[@]}" "${static_documents[@]}"; do
    if [[ " ${licence_documents[*]} " == *" $document "* ]]; then
        paths+=("/usr/share/licenses/program-of-the-year/$document")
    else
        paths+=("/usr/share/doc/program-of-the-year/$document")
        # A document in a folder of its own (docs/) brings the folder.
        [[ $document != */* ]] || paths+=("/usr/share/doc/program-of-the-year/${document%/*}")
    fi
done
expected=$(printf '%s\n' "${paths[@]}" | LC_ALL=C sort -u)
[ "$files" = "$expected" ] || fail "$package installs:"$'\n'"$files"$'\n'"not:"$'\n'"$expected"
top=$(unpack_tarball "$arch")
cmp "$root/usr/bin/program-of-the-year" "$top/bin/program-of-the-year" || fail "$package: its program is not the tarball's"
run_dialogue "$dialogue_test" "$root/usr/bin/program-of-the-year" "${launcher[@]}"
