// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// program-of-the-year: a console dialogue that asks for two numbers and,
// for the pair it recommends, shows their sum and difference.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

namespace {

// The causes of the first failed read and of the first failed write, as
// errno stood right after the operation that failed.
struct FailureCauses {
    std::optional<int> read;
    std::optional<int> write;
};

// Every step of the dialogue either writes, ending with a flush, or reads,
// never both, so errno right after a failed step belongs to that step. Only
// the first failure of each stream counts: a failed stream does nothing more.
void note_failure(const std::ios& stream, std::optional<int>& cause)
{
    if (stream.fail() && !cause) {
        cause = errno;
    }
}

FailureCauses run_dialogue(std::istream& in, std::ostream& out)
{
    FailureCauses causes;
    out << "Hello world!" << std::endl
        << "This is the begining of the future performance!" << std::endl
        << "We have the pleasure to present the program of the year based on guines book records!"
        << std::endl
        << "We recommand choosing a=1 and b=2 for the properly work of the program!" << std::endl;
    note_failure(out, causes.write);

    // A read that fails before storing anything leaves these zeros, which
    // never match the recommended pair.
    int a = 0;
    int b = 0;

    // Each prompt is shown before the read waits. `in` is tied to `out` as
    // well, but a flush of its own keeps the reads free of writes.
    out << "a=" << std::flush;
    note_failure(out, causes.write);
    in >> a;
    note_failure(in, causes.read);
    out << "b=" << std::flush;
    note_failure(out, causes.write);
    in >> b;
    note_failure(in, causes.read);

    if (a == 1 && b == 2) {
        out << "After intense searches we found two operations that will make you smile:"
            << std::endl
            << "a+b=" << a + b << std::endl
            << "a-b=" << a - b << std::endl
            << "Thank you for your atention!" << std::flush;
    } else {
        out << "Results not found! Try again with a=1 and b=2!!!" << std::flush;
    }
    note_failure(out, causes.write);

    // Keeps the console open until one more number is entered; the value
    // does not matter.
    in >> a;
    note_failure(in, causes.read);
    return causes;
}

void report_error(const char* what, std::optional<int> cause)
{
    std::cerr << "program-of-the-year: " << what;
    if (cause && *cause != 0) {
        std::cerr << ": " << std::strerror(*cause);
    }
    std::cerr << '\n';
}

} // namespace

int main()
{
    // The program never uses C stdio for its own reading and writing, so the
    // C++ streams may buffer on their own; reading long input is then many
    // times faster. Input stays tied to output.
    std::ios::sync_with_stdio(false);
    const FailureCauses causes = run_dialogue(std::cin, std::cout);

    // Input that could not be read is not the end of input, and output that
    // never reached its destination is not a success. libstdc++ marks a
    // failed read as the stream's bad state; libc++ reads through C stdio,
    // which keeps the error on stdin.
    const bool read_failed = std::cin.bad() || std::ferror(stdin) != 0;
    // Every write of the dialogue ends with a flush: nothing is pending.
    const bool write_failed = std::cout.fail();
    if (read_failed) {
        report_error("read error", causes.read);
    }
    if (write_failed) {
        report_error("write error", causes.write);
    }
    return read_failed || write_failed ? 1 : 0;
}
