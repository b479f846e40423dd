#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The program's texts stand once, in test/dialogue-texts.txt, for the places
# that show them without running the program: the web page's test reads the
# file and spells none of its texts itself, and the Debian package's lintian
# overrides name only misspelt words of the texts, each with one correction
# and for both the program and its manual page. Given SPELLINTIAN, lintian's
# own spelling checker, the words overridden are exactly those it finds in
# the texts, with its corrections.
#   texts-test.sh SOURCE [SPELLINTIAN]
set -euo pipefail
# shellcheck source=script/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../script/helpers.sh"
cd "$1"
spellintian=${2:-}
texts_file=test/dialogue-texts.txt
page_test=test/page/web_test.py
overrides=debian/program-of-the-year.lintian-overrides

# The texts' lines: each row less its name and the space after it.
lines=$(sed -n '/^[^#]/s/^[^ ]* \{0,1\}//p' "$texts_file")
[ -n "$lines" ] || fail "$texts_file holds no texts"

# The page's test reads the texts from the file, and spells none of them:
# no line of a text stands in it, nor, for a line as short as a prompt, as
# a quoted string.
grep -qF '"dialogue-texts.txt"' "$page_test" || fail "$page_test does not read $texts_file"
spelled=$(while IFS= read -r line; do
    if [ ${#line} -ge 4 ]; then
        if grep -qF -- "$line" "$page_test"; then echo "$line"; fi
    elif [ -n "$line" ]; then
        if grep -qF -e "\"$line\"" -e "'$line'" "$page_test"; then echo "$line"; fi
    fi
done <<<"$lines")
[ -z "$spelled" ] || fail "$page_test spells these texts of $texts_file itself:"$'\n'"$spelled"

# The overrides of lintian's spelling tags, each a misspelt word and its
# correction, as `word correction`: the program's, then the manual page's.
override_pairs() { # tag
    sed -n "s/^$1 \([^ ]*\) \([^ ]*\) \[.*\]\$/\1 \2/p" "$overrides" | sort
}
in_program=$(override_pairs spelling-error-in-binary)
in_manual=$(override_pairs typo-in-manual-page)
[ -n "$in_program" ] || fail "$overrides overrides no spelling-error-in-binary"
[ "$in_program" = "$in_manual" ] ||
    fail "$overrides overrides other words in the program than in the manual page:"$'\n'"$in_program"$'\n'"and"$'\n'"$in_manual"
[ "$(cut -d' ' -f1 <<<"$in_program" | uniq -d)" = "" ] ||
    fail "$overrides gives a word two corrections:"$'\n'"$in_program"
absent=$(while read -r word _; do
    if ! grep -qiwF -- "$word" <<<"$lines"; then echo "$word"; fi
done <<<"$in_program")
[ -z "$absent" ] || fail "$overrides overrides words that are in none of the texts of $texts_file:"$'\n'"$absent"

if [ -n "$spellintian" ]; then
    found=$("$spellintian" <<<"$lines" | sed -n 's/^\([^ ]*\) -> \([^ ]*\)$/\1 \2/p' | sort -u)
    [ "$in_program" = "$found" ] ||
        fail "$overrides overrides"$'\n'"$in_program"$'\n'"where lintian's spelling checker finds in the texts"$'\n'"$found"
    echo "lintian's spelling checker finds in the texts exactly the words $overrides overrides"
fi
echo "$page_test takes its texts from $texts_file, and $overrides overrides only misspelt words of the texts"
