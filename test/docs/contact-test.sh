#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The project's contact, a name and an address, stands in debian/control's
# Maintainer field; debian/copyright's and .reuse/dep5's Upstream-Contact,
# and the trailer of debian/changelog's top entry, must say the same.
#   contact-test.sh DPKG_PARSECHANGELOG SOURCE
set -euo pipefail
parsechangelog=$1 source=$2

# shellcheck source=script/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../script/helpers.sh"

# A field of the first paragraph of a deb822 file of the source that has it.
field() { sed -n "/^\$/q; s/^$1: //p" "$source/$2"; } # field, file
contact=$(field Maintainer debian/control)
[ -n "$contact" ] || fail "debian/control has no Maintainer"
for file in debian/copyright .reuse/dep5; do
    upstream=$(field Upstream-Contact "$file")
    [ "$upstream" = "$contact" ] ||
        fail "$file: Upstream-Contact is '$upstream', not debian/control's Maintainer, $contact"
done
signed=$("$parsechangelog" -l "$source/debian/changelog" -S Maintainer)
[ "$signed" = "$contact" ] ||
    fail "debian/changelog's top entry is signed by '$signed', not debian/control's Maintainer, $contact (dch signs with DEBFULLNAME and DEBEMAIL)"
echo "the contact is $contact in debian/control, debian/copyright, .reuse/dep5 and debian/changelog"
