# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Read by cpack when it makes the Windows ZIP. CPack strips the program, and
# the strip writes the current time into its header unless SOURCE_DATE_EPOCH
# is set; without it, the time the program was linked stands in, so that
# packaging the same build again gives the same ZIP.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    file(TIMESTAMP "${CPACK_PROGRAM_OF_THE_YEAR_PROGRAM}" link_time "%s" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${link_time}")
endif()
