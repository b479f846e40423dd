// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// The sessions that README.md shows and the examples of the manual page,
// each run through the program with the input it shows: what they say the
// program writes is what it writes, byte for byte.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue_texts.hpp"
#include "program_runner.hpp"

namespace program_test {
namespace {

struct Session {
    std::string where; // file and line, for the failure message
    std::string command;
    std::string transcript; // what the session shows after the command line
};

std::ostream& operator<<(std::ostream& os, const Session& s) { return os << s.where; }

// A test is named after its document and its command, which stay the same
// when the lines around them move: README_md_printf_5_n6_n0_n_program_of_the_year.
std::string session_name(const testing::TestParamInfo<Session>& row)
{
    const std::string& where = row.param.where;
    std::string name;
    for (const char c : where.substr(0, where.find(':')) + ' ' + row.param.command) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    if (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    return name;
}

std::vector<std::string> lines_of(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool starts_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool ends_with(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

const std::string source_dir = PROGRAM_OF_THE_YEAR_SOURCE_DIR;
const std::string shell_prompt = "$ ";

// README.md: code blocks whose first line runs the program after the
// shell's prompt. The shell's next prompt, "$", ends each transcript.
std::vector<Session> readme_sessions()
{
    const std::vector<std::string> lines = lines_of(source_dir + "/README.md");
    std::vector<Session> sessions;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != "```" || !starts_with(lines[i + 1], shell_prompt) ||
            lines[i + 1].find("program-of-the-year") == std::string::npos) {
            continue;
        }
        Session session{"README.md:" + std::to_string(i + 2), lines[i + 1].substr(2), ""};
        for (i += 2; i < lines.size() && lines[i] != "```"; ++i) {
            session.transcript += lines[i] + '\n';
        }
        sessions.push_back(session);
    }
    return sessions;
}

// The manual page's text in a no-fill block, with its escapes undone.
std::string unescape_roff(std::string_view line)
{
    static const std::pair<std::string_view, std::string_view> escapes[] = {
        {"\\(aq", "'"}, {"\\(rs", "\\"}, {"\\e", "\\"}, {"\\-", "-"}, {"\\&", ""}};
    std::string text;
    while (!line.empty()) {
        bool replaced = false;
        for (const auto& [escape, character] : escapes) {
            if (starts_with(line, escape)) {
                text += character;
                line.remove_prefix(escape.size());
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            text += line.front();
            line.remove_prefix(1);
        }
    }
    return text;
}

// The manual page's EXAMPLES: each no-fill block whose first line runs the
// program after the shell's prompt. It shows no prompt after the output.
std::vector<Session> manpage_sessions()
{
    const std::string page = "docs/program-of-the-year.1.in";
    const std::vector<std::string> lines = lines_of(source_dir + "/" + page);
    std::vector<Session> sessions;
    bool in_examples = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (starts_with(lines[i], ".SH")) {
            in_examples = lines[i] == ".SH EXAMPLES";
        }
        if (!in_examples || lines[i] != ".nf" || i + 1 >= lines.size()) {
            continue;
        }
        const std::string command = unescape_roff(lines[i + 1]);
        Session session{page + ":" + std::to_string(i + 2), command.substr(shell_prompt.size()),
                        ""};
        EXPECT_TRUE(starts_with(command, shell_prompt)) << session.where << ": no command";
        for (i += 2; i < lines.size() && lines[i] != ".fi"; ++i) {
            session.transcript += unescape_roff(lines[i]) + '\n';
        }
        sessions.push_back(session);
    }
    return sessions;
}

// The input of `printf 'FORMAT' | program-of-the-year`, or none.
std::optional<std::string> piped_input(const std::string& command)
{
    const std::string head = "printf '";
    const std::string tail = "' | program-of-the-year";
    if (command.size() < head.size() + tail.size() || !starts_with(command, head) ||
        !ends_with(command, tail)) {
        return std::nullopt;
    }
    const std::string format =
        command.substr(head.size(), command.size() - head.size() - tail.size());
    std::string input;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '\\' && i + 1 < format.size() && format[i + 1] == 'n') {
            input += '\n';
            ++i;
        } else {
            input += format[i];
        }
    }
    return input;
}

// At a terminal the session shows what is typed on the lines where the
// program waits, after its prompts and after its verdict. Types each, once
// the program has shown what stands before it; returns the whole screen.
std::string run_at_terminal(const std::string& transcript)
{
    RunningProgram program(StandardOutput::terminal);
    std::string shown;
    std::istringstream lines(transcript);
    for (std::string line; std::getline(lines, line);) {
        for (const std::string& wait : {prompt_a, prompt_b, thanks, failure}) {
            if (starts_with(line, wait)) {
                program.read_as_far_as(as_on_terminal(shown + wait));
                program.type(line.substr(wait.size()) + '\n');
                break;
            }
        }
        shown += line + '\n';
    }
    EXPECT_EQ(program.wait_for_exit(), 0);
    return program.read_as_far_as(as_on_terminal(shown));
}

void expect_session(const Session& session, const std::string& program_output)
{
    if (const std::optional<std::string> input = piped_input(session.command)) {
        const Outcome outcome = run_with_input(*input);
        EXPECT_EQ(outcome.out, program_output);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.exit_status, 0);
    } else if (session.command == "program-of-the-year") {
        EXPECT_EQ(run_at_terminal(program_output), as_on_terminal(program_output));
    } else {
        ADD_FAILURE() << "a command the test cannot run: " << session.command;
    }
}

class ReadmeSession : public testing::TestWithParam<Session> {};

TEST_P(ReadmeSession, ShowsWhatTheProgramWrites)
{
    const Session& session = GetParam();
    const std::string prompt_after = "$\n";
    const std::string& shown = session.transcript;
    ASSERT_TRUE(ends_with(shown, prompt_after))
        << "the session does not end with the shell's prompt";
    expect_session(session, shown.substr(0, shown.size() - prompt_after.size()));
}

INSTANTIATE_TEST_SUITE_P(Docs, ReadmeSession, testing::ValuesIn(readme_sessions()), session_name);

class ManpageExample : public testing::TestWithParam<Session> {};

TEST_P(ManpageExample, ShowsWhatTheProgramWrites)
{
    const Session& session = GetParam();
    // The block's last line is the output's, which ends without a line break.
    expect_session(session, session.transcript.substr(0, session.transcript.size() - 1));
}

INSTANTIATE_TEST_SUITE_P(Docs, ManpageExample, testing::ValuesIn(manpage_sessions()), session_name);

// A document whose sessions the parsing above no longer finds would
// otherwise pass unseen.
TEST(Docs, EachDocumentShowsTheRecommendedPairAndAnotherInput)
{
    EXPECT_EQ(readme_sessions().size(), 2U);
    EXPECT_EQ(manpage_sessions().size(), 2U);
}

} // namespace
} // namespace program_test
