// program-of-the-year: a console dialogue that asks for two numbers and,
// for the pair it recommends, shows their sum and difference.

#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

void run_dialogue(std::istream& in, std::ostream& out)
{
    out << "Hello world!" << std::endl
        << "This is the begining of the future performance!" << std::endl
        << "We have the pleasure to present the program of the year based on guines book records!"
        << std::endl
        << "We recommand choosing a=1 and b=2 for the properly work of the program!" << std::endl;

    // A read that fails before storing anything leaves these zeros, which
    // never match the recommended pair.
    int a = 0;
    int b = 0;

    // `in` is tied to `out`: each prompt is flushed before the read waits.
    out << "a=";
    in >> a;
    out << "b=";
    in >> b;

    if (a == 1 && b == 2) {
        out << "After intense searches we found two operations that will make you smile:"
            << std::endl
            << "a+b=" << a + b << std::endl
            << "a-b=" << a - b << std::endl
            << "Thank you for your atention!";
    } else {
        out << "Results not found! Try again with a=1 and b=2!!!";
    }

    // Keeps the console open until one more number is entered; the value
    // does not matter.
    in >> a;
}

// Output that never reached its destination must not end in success.
int report_lost_output(std::ostream& out, const std::istream& in)
{
    if (out.flush()) {
        return 0;
    }
    // Once output has failed nothing more is written, so errno still holds
    // the cause, unless a failed read came after it.
    const int cause = errno;
    std::cerr << "program-of-the-year: write error";
    if (cause != 0 && !in.bad()) {
        std::cerr << ": " << std::strerror(cause);
    }
    std::cerr << '\n';
    return 1;
}

} // namespace

int main()
{
    // The program never uses C stdio, so the C++ streams may buffer on their
    // own; reading long input is then many times faster. Input stays tied to
    // output.
    std::ios::sync_with_stdio(false);
    run_dialogue(std::cin, std::cout);
    return report_lost_output(std::cout, std::cin);
}
