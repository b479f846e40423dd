// The dialogue typed line by line at a terminal, as a person would.

#include <gtest/gtest.h>

#include "program_runner.hpp"

namespace program_test {
namespace {

// The terminal echoes what is typed and ends every line with "\r\n".
const char* const banner =
    "Hello world!\r\n"
    "This is the begining of the future performance!\r\n"
    "We have the pleasure to present the program of the year based on guines book records!\r\n"
    "We recommand choosing a=1 and b=2 for the properly work of the program!\r\n";

// Each expected value is the whole screen so far, not just the newest part. It is extended inside
// the comparison itself, so every step builds on the one before and their order matters.
TEST(Terminal, ShowsEachPromptBeforeTheNextLineIsTyped)
{
    RunningProgram program(StandardOutput::terminal);
    std::string screen = banner;

    // The banner already holds "a=" in "a=1"; matching the full banner plus prompt shows that the
    // read went past it.
    EXPECT_EQ(program.read_until("a="), screen += "a=");
    program.type("1\n");
    EXPECT_EQ(program.read_until("b="), screen += "1\r\nb=");
    program.type("2\n");
    EXPECT_EQ(program.read_until("!"),
              screen +=
              "2\r\n"
              "After intense searches we found two operations that will make you smile:\r\n"
              "a+b=3\r\n"
              "a-b=-1\r\n"
              "Thank you for your atention!");
    program.type("\n");
    EXPECT_TRUE(program.still_waiting());
    program.type("7\n");
    EXPECT_EQ(program.wait_for_exit(), 0);
    // Both lines typed after the verdict are echoed: the empty one as "\r\n", then "7\r\n".
    EXPECT_EQ(program.read_until("7\r\n"), screen += "\r\n7\r\n");
}

TEST(Terminal, EndOfInputTypedAtThePromptGivesTheFailureNotice)
{
    RunningProgram program(StandardOutput::terminal);
    EXPECT_EQ(program.read_until("a="), std::string(banner) + "a=");
    program.close_input();
    EXPECT_EQ(program.wait_for_exit(), 0);
    // End of input at the first prompt still brings up the second, and the failure notice comes
    // with exit status 0.
    EXPECT_EQ(program.read_until("!"),
              std::string(banner) + "a=b=Results not found! Try again with a=1 and b=2!!!");
}

} // namespace
} // namespace program_test
