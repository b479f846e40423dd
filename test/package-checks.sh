# Shared by the checks of what users receive; sourced, not run.
# run_dialogue needs $dialogue_test, the dialogue test binary.

fail() { echo "FAIL: $*" >&2; exit 1; }

# The cases that tell a working program from a broken one.
dialogue_cases='Dialogue/ClosedInput.*/pair_on_two_lines:Dialogue/ClosedInput.*/letter_at_a'
run_dialogue() { # program [launcher options]
    local report
    report=$("$dialogue_test" --gtest_filter="$dialogue_cases" --program="$1" "${@:2}") ||
        { echo "$report"; fail "the dialogue of $1"; }
    echo "$report"
    grep -qF '[  PASSED  ] 2 tests.' <<<"$report" || fail "the dialogue cases did not run"
}

expect_files() { # listing, then the paths it must name
    local listing=$1 path
    shift
    for path in "$@"; do
        grep -qxF "$path" <<<"$listing" || fail "missing $path in:"$'\n'"$listing"
    done
}

# The files that the installed Linux tree under `root` must hold, one a line,
# with the papers (README.md, LICENSE, NOTICES) in its documentation folder.
linux_tree() { # root, papers...
    local root=$1
    shift
    printf '%s\n' "$root/bin/program-of-the-year" "$root/share/man/man1/program-of-the-year.1" \
        "${@/#/$root/share/doc/program-of-the-year/}"
}

# The files that the Windows folder `top` must hold, with the papers.
windows_tree() { # top, papers...
    local top=$1
    shift
    printf '%s\n' "$top/program-of-the-year.exe" "${@/#/$top/}"
}
