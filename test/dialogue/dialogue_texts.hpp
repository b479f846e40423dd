// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// The program's texts for every test program: those of dialogue-texts.txt,
// where they are written once, through the header configure makes of it
// (dialogue-texts.cmake), and the whole outputs they make. A "\n" in them
// stands for a line end, which each test maps to the line ends it sees.
#pragma once

#include <string>

#include "dialogue_texts_made.hpp"

namespace program_test {

// The verdict for the recommended pair: the results, then the thanks.
inline const std::string success = results + thanks;

// With its input given in advance the program writes both prompts, then its
// verdict; the whole output is one of these two.
inline const std::string success_run = banner + prompt_a + prompt_b + success;
inline const std::string failure_run = banner + prompt_a + prompt_b + failure;

} // namespace program_test
