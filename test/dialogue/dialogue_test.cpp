// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// The dialogue seen from outside: standard input in, standard output,
// standard error and exit status out, byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "dialogue_texts.hpp"
#include "program_runner.hpp"

namespace program_test {
namespace {

// Runs the program as a child process and compares its output, error text and exit status with
// expected ones. A table row is a case struct that a TEST_P body fetches with GetParam. Closed
// input goes through run_with_input and unreadable input through run_with_unreadable_input, while
// tests about waiting hold a RunningProgram and step it themselves. Texts are written with bare
// "\n" and converted in the test bodies. program_under_test() must be filled before the first body
// runs, since both the start of the child and the line ends depend on it.
struct ClosedInputCase {
    const char* name;
    const char* input;
    // An owned string, because the whole outputs are joined at run time from std::string pieces.
    std::string expected_output;
};

// Every case table names its rows; the name is the test's.
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& row)
{
    // GoogleTest accepts only letters, digits and underscores here, and the names within one table
    // must differ; otherwise it stops while registering the tests.
    return row.param.name;
}

// GoogleTest prints the parameter of a failed test. Without this operator it would dump the raw
// bytes of the struct, pointers included. It is found through the namespace of its argument, so it
// has to stay in the same one as the struct.
std::ostream& operator<<(std::ostream& os, const ClosedInputCase& c) { return os << c.name; }

// TEST_P needs a fixture class with the suite's name; it adds no state of its own.
class ClosedInput : public testing::TestWithParam<ClosedInputCase> {};

// The rows rest on how `>>` fails. 4294967297 is 2^32 + 1: it does not fit an int, so `a` becomes
// 2147483647 and the stream fails, `b` stays 0 and the output is failure_run. With "1\n2.5\n" the
// second read takes 2 and leaves ".5", so the pair matches and only the closing read fails.
TEST_P(ClosedInput, WritesTheWholeDialogueAndExitsZero)
{
    const ClosedInputCase& c = GetParam();
    // The conversion belongs here and not in the table: GoogleTest builds the rows inside
    // InitGoogleTest, before main has read --windows.
    const Outcome outcome = run_with_input(with_line_ends(c.input));
    EXPECT_EQ(outcome.out, with_line_ends(c.expected_output));
    EXPECT_EQ(outcome.err, "");
    // Text that is not a number sets failbit but not badbit, so a row such as "x\n" still ends
    // with status 0.
    EXPECT_EQ(outcome.exit_status, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dialogue, ClosedInput, testing::Values(
    //               name                          input                        output
    ClosedInputCase{"pair_on_two_lines",           "1\n2\n7\n",                 success_run},
    ClosedInputCase{"pair_on_one_line",            "1 2\n7\n",                  success_run},
    ClosedInputCase{"blank_lines_and_tabs",        "\n\t 1\n\n  2 \n7\n",       success_run},
    ClosedInputCase{"plus_signs",                  "+1\n+2\n7\n",               success_run},
    ClosedInputCase{"leading_zeros",               "01\n002\n7\n",              success_run},
    ClosedInputCase{"pair_without_closing_number", "1\n2\n",                    success_run},
    ClosedInputCase{"input_ends_right_after_2",    "1\n2",                      success_run},
    ClosedInputCase{"fraction_at_b",               "1\n2.5\n",                  success_run},
    ClosedInputCase{"pair_swapped",                "2\n1\n7\n",                 failure_run},
    ClosedInputCase{"zeros",                       "0\n0\n7\n",                 failure_run},
    // Around the pair: every other a with b 2, every other b with a 1.
    ClosedInputCase{"a_is_minus_1",                "-1\n2\n7\n",                failure_run},
    ClosedInputCase{"a_is_0",                      "0\n2\n7\n",                 failure_run},
    ClosedInputCase{"a_is_2",                      "2\n2\n7\n",                 failure_run},
    ClosedInputCase{"a_is_int_max",                "2147483647\n2\n7\n",        failure_run},
    ClosedInputCase{"b_is_1",                      "1\n1\n7\n",                 failure_run},
    ClosedInputCase{"b_is_3",                      "1\n3\n7\n",                 failure_run},
    ClosedInputCase{"b_is_int_max",                "1\n2147483647\n7\n",        failure_run},
    // Plain decimal only: no other notation reads as 1 or 2.
    ClosedInputCase{"hexadecimal_a",               "0x1\n2\n7\n",               failure_run},
    ClosedInputCase{"hexadecimal_b",               "1\n0x2\n7\n",               failure_run},
    ClosedInputCase{"exponent_at_a",               "1e0\n2\n7\n",               failure_run},
    ClosedInputCase{"doubled_sign_at_a",           "--1\n2\n7\n",               failure_run},
    ClosedInputCase{"doubled_sign_at_b",           "1\n++2\n7\n",               failure_run},
    ClosedInputCase{"fraction_at_a",               "1.5\n2\n7\n",               failure_run},
    ClosedInputCase{"letter_at_a",                 "x\n",                       failure_run},
    ClosedInputCase{"letter_after_digit_at_a",     "1x\n2\n7\n",                failure_run},
    ClosedInputCase{"letter_at_b",                 "1\nb\n7\n",                 failure_run},
    ClosedInputCase{"empty_input",                 "",                          failure_run},
    ClosedInputCase{"input_ends_after_a",          "1\n",                       failure_run},
    ClosedInputCase{"a_above_int_max",             "2147483648\n2\n7\n",        failure_run},
    ClosedInputCase{"a_below_int_min",             "-2147483649\n2\n7\n",       failure_run},
    ClosedInputCase{"a_is_int_min",                "-2147483648\n2\n7\n",       failure_run},
    ClosedInputCase{"a_wraps_to_1_if_truncated",   "4294967297\n2\n7\n",        failure_run},
    ClosedInputCase{"b_wraps_to_2_if_truncated",   "1\n4294967298\n7\n",        failure_run}),
    case_name<ClosedInputCase>);
// clang-format on

// A line feed alone ends an input line too, on Windows as elsewhere: the
// rows above end theirs as the platform does.
TEST(ClosedInput, TakesLinesEndedByALineFeedAlone)
{
    // Both pairs must deduce to the same type, const char* with std::string, or the braced list
    // does not compile.
    for (const auto& [input, expected_output] :
         {std::pair{"1\n2\n7\n", success_run}, std::pair{"5\n6\n0\n", failure_run}}) {
        // The input goes in unconverted on purpose, while the expected output below still gets the
        // platform's line ends.
        const Outcome outcome = run_with_input(input);
        EXPECT_EQ(outcome.out, with_line_ends(expected_output)) << "input: " << input;
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.exit_status, 0);
    }
}

// Input kept open: what the program shows and whether it waits.

TEST(KeptOpen, ShowsEachPromptBeforeWaitingAndEndsAfterTheClosingNumber)
{
    // Input and output are pipes here, so typed text is not echoed into the output.
    RunningProgram program;
    // Expected texts run from the very start of the output, because RunningProgram accumulates and
    // does not hand out pieces.
    const std::string prompted_a = with_line_ends(banner + "a=");
    // Reading comes first, so the prompt is seen to arrive before anything has been typed; only
    // then does the next line check that the program stays alive.
    EXPECT_EQ(program.read_as_far_as(prompted_a), prompted_a);
    EXPECT_TRUE(program.still_waiting());

    program.type(with_line_ends("1\n"));
    // The prompts stand side by side: the line end typed after 1 went to the input and does not
    // show in a pipe.
    const std::string prompted_b = with_line_ends(banner + "a=b=");
    EXPECT_EQ(program.read_as_far_as(prompted_b), prompted_b);
    EXPECT_TRUE(program.still_waiting());

    program.type(with_line_ends("2\n"));
    // The full verdict must already be there while the closing read is still pending, which proves
    // that it was flushed.
    EXPECT_EQ(program.read_as_far_as(with_line_ends(success_run)), with_line_ends(success_run));
    EXPECT_TRUE(program.still_waiting()) << "the closing read must wait";

    // `>>` skips white space, line ends included, and keeps waiting for a digit.
    program.type(with_line_ends("\n\n"));
    EXPECT_TRUE(program.still_waiting()) << "empty lines must not end the closing read";

    program.type(with_line_ends("7\n"));
    // Called before finish(), which closes the input: this way the exit is known to come from the
    // number 7 and not from the end of input.
    EXPECT_EQ(program.wait_for_exit(), 0);
    // The program has already been reaped, so this only closes the input and hands over the
    // collected texts.
    const Outcome outcome = program.finish();
    EXPECT_EQ(outcome.out, with_line_ends(success_run));
    EXPECT_EQ(outcome.err, "");
}

struct KeptOpenCase {
    const char* name;
    const char* input;
    // Has to own its text: a row such as banner + "a=b=" is a temporary, and a pointer into it
    // would dangle.
    std::string expected_output;
    bool waits; // for more input, once `input` has been read
};

std::ostream& operator<<(std::ostream& os, const KeptOpenCase& c) { return os << c.name; }

// Separates a stream that still works from a failed one while the pipe stays open. After
// "2147483647\n" the stream is good and the next read waits. After "2147483648\n" failbit is set,
// each later `>>` returns at once and the program runs through to its end.
class KeptOpen : public testing::TestWithParam<KeptOpenCase> {};

TEST_P(KeptOpen, WaitsOnlyWhileInputIsHealthy)
{
    const KeptOpenCase& c = GetParam();
    RunningProgram program;
    program.type(with_line_ends(c.input));
    const std::string expected = with_line_ends(c.expected_output);
    // Waiting for the expected text first means that the check below starts when the dialogue has
    // got that far, even on a slow machine.
    EXPECT_EQ(program.read_as_far_as(expected), expected);
    if (c.waits) {
        EXPECT_TRUE(program.still_waiting());
    } else {
        // On a hang wait_for_exit returns nullopt, which does not equal 0, so the test fails; the
        // destructor then kills the program.
        EXPECT_EQ(program.wait_for_exit(), 0) << "must end although its input is still open";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dialogue, KeptOpen, testing::Values(
    //            name                        input                 output shown                  waits
    KeptOpenCase{"after_a",                   "1\n",                banner + "a=b=",              true},
    KeptOpenCase{"int_min_is_a_number",       "-2147483648\n",      banner + "a=b=",              true},
    KeptOpenCase{"int_max_at_a_is_a_number",  "2147483647\n",       banner + "a=b=",              true},
    KeptOpenCase{"int_max_at_b_is_a_number",  "1\n2147483647\n",    failure_run,                  true},
    KeptOpenCase{"one_line_pair",             "1 2\n",              success_run,                  true},
    KeptOpenCase{"wrong_pair",                "5\n6\n",             failure_run,                  true},
    KeptOpenCase{"letter_at_a",               "x\n",                failure_run,                  false},
    KeptOpenCase{"a_above_int_max",           "2147483648\n",       failure_run,                  false},
    KeptOpenCase{"b_below_int_min",           "1\n-2147483649\n",   failure_run,                  false},
    KeptOpenCase{"fraction_at_b",             "1\n2.5\n",           success_run,                  false}),
    case_name<KeptOpenCase>);
// clang-format on

// Output that cannot be written is an error, reported on standard error.

struct WriteErrorCase {
    const char* name;
    StandardOutput output;
    // Both verdicts are covered, since each is written by a different branch. The "x\n" row also
    // shows that unparsable input adds no read error line.
    const char* input;
    const char* expected_error;
};

std::ostream& operator<<(std::ostream& os, const WriteErrorCase& c) { return os << c.name; }

class WriteError : public testing::TestWithParam<WriteErrorCase> {};

// Only the error text and the status are checked: with these outputs the runner has no descriptor
// to collect standard output from, so outcome.out stays empty.
TEST_P(WriteError, IsReportedWithStatusOne)
{
    const WriteErrorCase& c = GetParam();
    const Outcome outcome = run_with_input(with_line_ends(c.input), c.output);
    // The match is exact, so a second error line or another cause than that of the first failed
    // write would fail the test.
    EXPECT_EQ(outcome.err, with_line_ends(c.expected_error));
    EXPECT_EQ(outcome.exit_status, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dialogue, WriteError, testing::Values(
    WriteErrorCase{"full_device_success",  StandardOutput::dev_full, "1\n2\n7\n",
                   "program-of-the-year: write error: No space left on device\n"},
    WriteErrorCase{"full_device_failure",  StandardOutput::dev_full, "x\n",
                   "program-of-the-year: write error: No space left on device\n"},
    WriteErrorCase{"closed_output",        StandardOutput::closed,   "1\n2\n7\n",
                   "program-of-the-year: write error: Bad file descriptor\n"}),
    case_name<WriteErrorCase>);
// clang-format on

// Input that cannot be read is an error too: the dialogue goes on as at the
// end of input, then the error is reported on standard error.

struct ReadErrorCase {
    const char* name;
    StandardInput input;
    // Not always a pipe: one row loses its output as well, to see both errors reported in one run.
    StandardOutput output;
    // Used when neither the Windows nor the WASI flag is set.
    const char* expected_error;
    const char* expected_windows_error; // nullptr: Windows has no such input
    const char* expected_wasi_error;
};

std::ostream& operator<<(std::ostream& os, const ReadErrorCase& c) { return os << c.name; }

class ReadError : public testing::TestWithParam<ReadErrorCase> {};

// The status and the dialogue are the same on each platform; only the error text differs, so it is
// picked first.
TEST_P(ReadError, EndsTheDialogueAsAtTheEndOfInputAndIsReportedWithStatusOne)
{
    const ReadErrorCase& c = GetParam();
    const char* expected_error = c.expected_error;
    // Windows is asked first and wins if both flags are given.
    if (program_under_test().windows) {
        expected_error = c.expected_windows_error;
        // Must come before with_line_ends, whose string_view cannot be made from a null pointer.
        // GTEST_SKIP returns from the test body.
        if (expected_error == nullptr) {
            GTEST_SKIP() << "Wine waits on a non-blocking pipe as on any other";
        }
    } else if (program_under_test().wasi) {
        expected_error = c.expected_wasi_error;
    }
    const Outcome outcome = run_with_unreadable_input(c.input, c.output);
    // With /dev/full nothing is collected, so there is no text to compare.
    if (c.output == StandardOutput::pipe) {
        // A read that fails before any digit leaves `a` and `b` at 0, which is not the recommended
        // pair.
        EXPECT_EQ(outcome.out, with_line_ends(failure_run));
    }
    // For the row that loses its output this is two lines, the read error before the write error,
    // in the order main reports them.
    EXPECT_EQ(outcome.err, with_line_ends(expected_error));
    // Two failures give the same status as one.
    EXPECT_EQ(outcome.exit_status, 1);
}

// Node.js's WASI takes a directory for a descriptor it cannot read from.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Dialogue, ReadError, testing::Values(
    ReadErrorCase{"directory", StandardInput::directory, StandardOutput::pipe,
                  "program-of-the-year: read error: Is a directory\n",
                  "program-of-the-year: read error: Invalid argument\n",
                  "program-of-the-year: read error: Bad file descriptor\n"},
    ReadErrorCase{"closed_input", StandardInput::closed, StandardOutput::pipe,
                  "program-of-the-year: read error: Bad file descriptor\n",
                  "program-of-the-year: read error: Invalid argument\n",
                  "program-of-the-year: read error: Bad file descriptor\n"},
    ReadErrorCase{"nonblocking_empty_pipe", StandardInput::nonblocking_empty_pipe, StandardOutput::pipe,
                  "program-of-the-year: read error: Resource temporarily unavailable\n",
                  nullptr,
                  "program-of-the-year: read error: Resource temporarily unavailable\n"},
    ReadErrorCase{"with_output_lost", StandardInput::directory, StandardOutput::dev_full,
                  "program-of-the-year: read error: Is a directory\n"
                  "program-of-the-year: write error: No space left on device\n",
                  "program-of-the-year: read error: Invalid argument\n"
                  "program-of-the-year: write error: No space left on device\n",
                  "program-of-the-year: read error: Bad file descriptor\n"
                  "program-of-the-year: write error: No space left on device\n"}),
    case_name<ReadErrorCase>);
// clang-format on

} // namespace
} // namespace program_test
