// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
#pragma once

// The program's texts, written once for every test program. A "\n" in them
// stands for a line end, which each test maps to the line ends it sees.

#include <string>

namespace program_test {

inline const std::string banner =
    "Hello world!\n"
    "This is the begining of the future performance!\n"
    "We have the pleasure to present the program of the year based on guines book records!\n"
    "We recommand choosing a=1 and b=2 for the properly work of the program!\n";
inline const std::string prompt_a = "a=";
inline const std::string prompt_b = "b=";
inline const std::string thanks = "Thank you for your atention!";
inline const std::string success =
    "After intense searches we found two operations that will make you smile:\n"
    "a+b=3\n"
    "a-b=-1\n" +
    thanks;
inline const std::string failure = "Results not found! Try again with a=1 and b=2!!!";

// With its input given in advance the program writes both prompts, then its
// verdict; the whole output is one of these two.
inline const std::string success_run = banner + prompt_a + prompt_b + success;
inline const std::string failure_run = banner + prompt_a + prompt_b + failure;

} // namespace program_test
