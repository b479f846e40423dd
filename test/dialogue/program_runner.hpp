// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// Runs the program under test as a child process and collects what it writes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace program_test {

using namespace std::chrono_literals;

// Bounds for waits that succeed at once on a healthy run; they only have to
// end a run that hangs, so they are generous for loaded machines.
inline constexpr std::chrono::seconds patience = 60s;
// How long a program must stay alive to count as waiting for input.
inline constexpr std::chrono::milliseconds settle_time = 300ms;

// How the program under test is started and what it is built for.
struct ProgramUnderTest {
    std::string path;
    std::string launcher; // e.g. wine for a Windows build; empty to run directly
    bool windows = false; // a Windows program: CR LF line ends, the C runtime's error texts
    bool wasi = false;    // a WebAssembly module: WASI's error texts
};

// Set from the command line of the test executable, see program_runner_main.cpp.
ProgramUnderTest& program_under_test();

// `text` with every newline written as the program's line end.
std::string with_line_ends(std::string_view text);

// `text` as a terminal shows it: every newline, the program's and the echo
// of what is typed, as carriage return and line feed.
std::string as_on_terminal(std::string_view text);

enum class StandardOutput { pipe, dev_full, closed, terminal };

// Standard input that cannot be read: a directory, a closed descriptor, or
// a non-blocking pipe with nothing in it.
enum class StandardInput { pipe, directory, closed, nonblocking_empty_pipe };

struct Outcome {
    std::string out;
    std::string err;
    int exit_status = -1; // the exit code, or -1 when ended by a signal
};

class RunningProgram {
public:
    explicit RunningProgram(StandardOutput output = StandardOutput::pipe,
                            StandardInput input = StandardInput::pipe);
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram();

    void type(std::string_view text);
    void close_input();

    // Reads output until everything written so far ends with `ending`;
    // returns all output so far, even when the bound ran out first.
    std::string read_until(std::string_view ending);

    // Reads output until everything written so far is `expected`, or is no
    // longer the start of it; returns all output so far.
    std::string read_as_far_as(std::string_view expected);

    // True when the program is still running after `settle_time`.
    bool still_waiting();

    // The exit status once the program has ended by itself within `patience`.
    std::optional<int> wait_for_exit();

    // Closes the input, waits for the end and returns everything written.
    Outcome finish();

private:
    bool drain(std::chrono::milliseconds timeout);
    // Reads output until `done(output so far)`, the program's end or the
    // bound; returns all output so far.
    std::string read_while_not(const std::function<bool(const std::string&)>& done);
    bool reap(bool block);

    pid_t pid_ = -1;
    int input_fd_ = -1;
    struct Source {
        int fd;
        std::string* sink;
    };
    std::vector<Source> sources_; // where each output of the program goes
    bool terminal_ = false;
    Outcome outcome_;
    bool exited_ = false;
};

// Runs the program on `input`, closed after it, and returns what it wrote.
Outcome run_with_input(std::string_view input, StandardOutput output = StandardOutput::pipe);

// Runs the program on an input it cannot read and returns what it wrote.
Outcome run_with_unreadable_input(StandardInput input,
                                  StandardOutput output = StandardOutput::pipe);

} // namespace program_test
