# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The compiler's warnings, as errors, for the developer builds, when
# PROGRAM_OF_THE_YEAR_WARNINGS is on (the dev preset turns it on, and every
# build the test suite makes inherits it).

function(program_of_the_year_warnings target)
    if(NOT PROGRAM_OF_THE_YEAR_WARNINGS)
        return()
    endif()
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /WX)
    else()
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
            -Wnon-virtual-dtor -Wold-style-cast -Wcast-qual -Werror
        )
    endif()
endfunction()
