// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// The dialogue typed line by line at a terminal, as a person would.

#include <gtest/gtest.h>

#include "dialogue_texts.hpp"
#include "program_runner.hpp"

namespace program_test {
namespace {

// Keeps program and typist in step: screen grows by the text expected next, and each read has to
// match everything shown since the start before another line is typed.
TEST(Terminal, ShowsEachPromptBeforeTheNextLineIsTyped)
{
    RunningProgram program(StandardOutput::terminal);
    std::string screen = as_on_terminal(banner);

    screen += prompt_a;
    EXPECT_EQ(program.read_as_far_as(screen), screen);
    program.type("1\n");
    // The terminal's echo of the typed line comes before the program's answer, so "1" adds
    // "1\r\nb=" to the screen.
    screen += as_on_terminal("1\n") + prompt_b;
    EXPECT_EQ(program.read_as_far_as(screen), screen);
    program.type("2\n");
    screen += as_on_terminal("2\n" + success);
    EXPECT_EQ(program.read_as_far_as(screen), screen);
    program.type("\n");
    // An empty line after the verdict does not end the program; the "7" typed next does.
    EXPECT_TRUE(program.still_waiting());
    program.type("7\n");
    EXPECT_EQ(program.wait_for_exit(), 0);
    EXPECT_EQ(program.read_until("7\r\n"), screen += as_on_terminal("\n7\n"));
}

TEST(Terminal, EndOfInputTypedAtThePromptGivesTheFailureNotice)
{
    RunningProgram program(StandardOutput::terminal);
    const std::string prompted = as_on_terminal(banner) + prompt_a;
    EXPECT_EQ(program.read_as_far_as(prompted), prompted);
    program.close_input();
    EXPECT_EQ(program.wait_for_exit(), 0);
    // With no line typed there is no echo between the prompts, so they stand side by side as
    // "a=b=".
    EXPECT_EQ(program.read_until(failure), as_on_terminal(failure_run));
}

} // namespace
} // namespace program_test
