// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// Test driver: after GoogleTest's own flags it takes
//   --program=PATH    the program under test (required)
//   --launcher=PATH   a command that runs it, such as wine
//   --windows         a Windows program: it ends its lines with carriage return
//                     and line feed and gives the Windows C runtime's error texts
//   --wasi            a WebAssembly module under a WASI runtime: WASI's error texts

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <string_view>

#include "program_runner.hpp"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    program_test::ProgramUnderTest& program = program_test::program_under_test();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.rfind("--program=", 0) == 0) {
            program.path = arg.substr(arg.find('=') + 1);
        } else if (arg.rfind("--launcher=", 0) == 0) {
            program.launcher = arg.substr(arg.find('=') + 1);
        } else if (arg == "--windows") {
            program.windows = true;
        } else if (arg == "--wasi") {
            program.wasi = true;
        } else {
            std::cerr << "unknown argument: " << arg << '\n';
            return 2;
        }
    }
    if (program.path.empty() && !GTEST_FLAG_GET(list_tests)) {
        std::cerr << "usage: " << argv[0]
                  << " [gtest flags] --program=PATH [--launcher=PATH] [--windows | --wasi]\n";
        return 2;
    }
    // A program that has already ended must fail a test, not kill the suite.
    std::signal(SIGPIPE, SIG_IGN);
    return RUN_ALL_TESTS();
}
