# Shared by the checks of what users receive; sourced, not run.
# Needs $dialogue_test, the dialogue test binary.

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
