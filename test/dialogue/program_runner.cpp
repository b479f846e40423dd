// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// The harness at work: it starts the program under test with its standard
// streams at pipes, a pseudo-terminal or what cannot be read or written,
// types its input and collects what it writes and how it ends.

#include "program_runner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>

// Starts the program with posix_spawnp, its descriptors 0 to 2 redirected, and gathers its output
// without blocking on a read. The constructor fills sources_, which pairs a descriptor with a
// string in outcome_; drain moves bytes across and reap records the exit. The waiting methods
// repeat these two up to a steady_clock deadline, and finish closes the input and returns a copy
// of outcome_. The child gets this process's environment, declared here.
extern char** environ;

namespace program_test {

namespace {

// Reads errno, so nothing that could change it may run between the failed call and this one.
[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// Zero passes. A positive result is the error number itself, so 2 is stored as errno 2 for fail; a
// negative one leaves errno as the call set it.
void check(int result, const char* what)
{
    if (result != 0) {
        // posix_spawn and friends return the error instead of setting errno
        errno = result > 0 ? result : errno;
        fail(what);
    }
}

// Bare numbers without a destructor: each end is closed through child_ends or by ~RunningProgram.
struct Pipe {
    int read_end = -1;
    int write_end = -1;
};

Pipe make_pipe()
{
    int fds[2];
    // Close-on-exec keeps these descriptors out of the child. If it inherited the write end of its
    // own input, it would never see the end of that input. Copies made by dup2 lose the flag, so
    // 0, 1 and 2 survive.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        fail("pipe2");
    }
    return {fds[0], fds[1]};
}

void set_nonblocking(int fd)
{
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        fail("fcntl");
    }
}

} // namespace

// One object for the whole process, created at the first call; main changes it through the
// reference.
ProgramUnderTest& program_under_test()
{
    static ProgramUnderTest program;
    return program;
}

namespace {

// Not to be applied twice: with "\r\n" as line end, "1\n" becomes "1\r\n", and a second pass would
// make "1\r\r\n".
std::string replace_newlines(std::string_view text, const char* line_end)
{
    std::string result;
    for (const char c : text) {
        if (c == '\n') {
            result += line_end;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

std::string with_line_ends(std::string_view text)
{
    return replace_newlines(text, program_under_test().windows ? "\r\n" : "\n");
}

std::string as_on_terminal(std::string_view text) { return replace_newlines(text, "\r\n"); }

RunningProgram::RunningProgram(StandardOutput output, StandardInput input_kind)
{
    posix_spawn_file_actions_t actions;
    check(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");

    // The child's ends, closed here after the spawn. A write end kept open in this process would
    // hide the end of the output.
    std::vector<int> child_ends;
    if (output == StandardOutput::terminal) {
        int controller = -1;
        int terminal = -1;
        if (openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0) {
            fail("openpty");
        }
        // openpty takes no flags, so close-on-exec is set afterwards.
        fcntl(controller, F_SETFD, FD_CLOEXEC);
        fcntl(terminal, F_SETFD, FD_CLOEXEC);
        // Standard error shares the terminal, so its text lands in outcome_.out and outcome_.err
        // stays empty.
        for (int fd = 0; fd <= 2; ++fd) {
            check(posix_spawn_file_actions_adddup2(&actions, terminal, fd), "adddup2");
        }
        child_ends.push_back(terminal);
        // One descriptor both types and reads; terminal_ tells the destructor not to close it
        // twice.
        input_fd_ = controller;
        sources_.push_back({controller, &outcome_.out});
        terminal_ = true;
    } else {
        const Pipe error = make_pipe();
        // Only the default branch sets input_fd_. Otherwise it stays -1, which close_input and the
        // destructor take as nothing to close.
        switch (input_kind) {
        case StandardInput::directory:
            check(posix_spawn_file_actions_addopen(&actions, 0, "/", O_RDONLY | O_DIRECTORY, 0),
                  "addopen");
            break;
        case StandardInput::closed:
            check(posix_spawn_file_actions_addclose(&actions, 0), "addclose");
            break;
        default: {
            const Pipe input = make_pipe();
            if (input_kind == StandardInput::nonblocking_empty_pipe) {
                // The flag belongs to the open pipe end, not to the descriptor number, so it still
                // holds for the child's descriptor 0.
                set_nonblocking(input.read_end);
            }
            check(posix_spawn_file_actions_adddup2(&actions, input.read_end, 0), "adddup2");
            child_ends.push_back(input.read_end);
            input_fd_ = input.write_end;
        }
        }
        switch (output) {
        case StandardOutput::dev_full:
            // Each write to this device fails with "No space left on device"; no source is added,
            // as nothing can be read back.
            check(posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0),
                  "addopen");
            break;
        case StandardOutput::closed:
            check(posix_spawn_file_actions_addclose(&actions, 1), "addclose");
            break;
        default: {
            const Pipe out = make_pipe();
            check(posix_spawn_file_actions_adddup2(&actions, out.write_end, 1), "adddup2");
            child_ends.push_back(out.write_end);
            sources_.push_back({out.read_end, &outcome_.out});
        }
        }
        check(posix_spawn_file_actions_adddup2(&actions, error.write_end, 2), "adddup2");
        child_ends.push_back(error.write_end);
        sources_.push_back({error.read_end, &outcome_.err});
    }

    const ProgramUnderTest& program = program_under_test();
    std::vector<char*> argv;
    // With a launcher the arguments are launcher, then path; without one the path comes first.
    // posix_spawnp looks up a name without a slash in PATH.
    if (!program.launcher.empty()) {
        argv.push_back(const_cast<char*>(program.launcher.c_str()));
    }
    argv.push_back(const_cast<char*>(program.path.c_str()));
    argv.push_back(nullptr);
    // The result is checked only after the clean-up below, so the child's ends are closed even
    // when the start fails.
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    for (const int fd : child_ends) {
        close(fd);
    }
    check(spawned, "posix_spawn");
    for (const Source& source : sources_) {
        // Lets drain read until EAGAIN instead of blocking on a quiet program.
        set_nonblocking(source.fd);
    }
}

RunningProgram::~RunningProgram()
{
    // A test that stops early must not leave a running child or a zombie behind.
    if (!exited_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        reap(true);
    }
    if (!terminal_ && input_fd_ >= 0) {
        close(input_fd_);
    }
    for (const Source& source : sources_) {
        close(source.fd);
    }
}

void RunningProgram::type(std::string_view text)
{
    while (!text.empty()) {
        // write may take only part of the text, so the rest is sent in the next round. If the
        // program is gone, this fails with EPIPE and throws, as main ignores SIGPIPE.
        const ssize_t written = write(input_fd_, text.data(), text.size());
        if (written < 0) {
            fail("write to the program");
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

void RunningProgram::close_input()
{
    if (terminal_) {
        // At a terminal the end of input is typed, not closed.
        const char end_of_file = 4; // ^D
        type(std::string_view(&end_of_file, 1));
    } else if (input_fd_ >= 0) {
        close(input_fd_);
        // Makes a second call, and the destructor, skip the closed descriptor.
        input_fd_ = -1;
    }
}

// Reads what is available within `timeout`; false once nothing more can come.
bool RunningProgram::drain(std::chrono::milliseconds timeout)
{
    std::vector<pollfd> polled;
    for (const Source& source : sources_) {
        polled.push_back({source.fd, POLLIN, 0});
    }
    // A signal may interrupt the wait; that is no error, and the reads below run anyway.
    if (poll(polled.data(), polled.size(), static_cast<int>(timeout.count())) < 0 &&
        errno != EINTR) {
        fail("poll");
    }
    bool open = false;
    for (const Source& source : sources_) {
        for (;;) {
            char buffer[4096];
            const ssize_t got = read(source.fd, buffer, sizeof buffer);
            if (got > 0) {
                source.sink->append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            // EAGAIN means that a writer still exists but has nothing to offer now, so more may
            // come.
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
                open = true;
            }
            break; // end of file, or EIO once a terminal's last user is gone
        }
    }
    return open;
}

bool RunningProgram::reap(bool block)
{
    // A child can be waited for only once; later calls rely on this flag.
    if (exited_) {
        return true;
    }
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child runs, which gives false below.
    const pid_t done = waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (done != pid_) {
        return false;
    }
    exited_ = true;
    outcome_.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

std::string RunningProgram::read_while_not(const std::function<bool(const std::string&)>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done(outcome_.out) && std::chrono::steady_clock::now() < deadline) {
        // Closed outputs alone are not the end: the loop stops early only when the process has
        // ended too.
        if (!drain(100ms) && reap(false)) {
            break;
        }
    }
    return outcome_.out;
}

std::string RunningProgram::read_until(std::string_view ending)
{
    return read_while_not([ending](const std::string& out) {
        // The size test comes first, as the subtraction would wrap around on a shorter output.
        return out.size() >= ending.size() &&
               out.compare(out.size() - ending.size(), ending.size(), ending) == 0;
    });
}

std::string RunningProgram::read_as_far_as(std::string_view expected)
{
    return read_while_not([expected](const std::string& out) {
        // Stops at the first wrong byte: for "a=b=" the output "a=" reads on, but "a=R" returns at
        // once instead of using up the patience.
        return out.size() >= expected.size() || expected.substr(0, out.size()) != out;
    });
}

bool RunningProgram::still_waiting()
{
    std::this_thread::sleep_for(settle_time);
    // Collects what arrived during the sleep, so later comparisons include it.
    drain(0ms);
    return !reap(false);
}

std::optional<int> RunningProgram::wait_for_exit()
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!reap(false)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // The program is left running; finish or the destructor kills it.
            return std::nullopt;
        }
        // Reading while waiting matters: a program blocked on a full pipe would never exit.
        drain(50ms);
    }
    // Whatever the program wrote before it ended is in the pipes by now;
    // helpers of a launcher may keep them open, so do not wait for their end.
    drain(0ms);
    return outcome_.exit_status;
}

Outcome RunningProgram::finish()
{
    close_input();
    // Tests whether a status is present, so exit status 0 counts as ended.
    if (!wait_for_exit()) {
        kill(pid_, SIGKILL);
        reap(true);
        throw std::runtime_error("the program did not end");
    }
    return outcome_;
}

Outcome run_with_input(std::string_view input, StandardOutput output)
{
    RunningProgram program(output);
    program.type(input);
    return program.finish();
}

Outcome run_with_unreadable_input(StandardInput input, StandardOutput output)
{
    RunningProgram program(output, input);
    // An empty pipe stays open until the program has ended: closed, it
    // would be the end of input.
    program.wait_for_exit();
    return program.finish();
}

} // namespace program_test
