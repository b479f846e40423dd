# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Prints the hardening options of cmake/hardening.cmake, every list
# hardening_<branch> wherever it stands there, one `branch option` a line,
# LINKER: written as the GNU driver's -Wl,; with HARDENING, those of that
# file instead (the documents' facts plant faults in a copy):
#   cmake [-DHARDENING=FILE] -P cmake/print-hardening.cmake
if(NOT HARDENING)
    set(HARDENING "${CMAKE_CURRENT_LIST_DIR}/hardening.cmake")
endif()
include("${HARDENING}")
get_cmake_property(variables VARIABLES)
set(lines "")
foreach(variable IN LISTS variables)
    if(variable MATCHES "^hardening_(.+)$")
        set(branch ${CMAKE_MATCH_1})
        foreach(option IN LISTS ${variable})
            string(REGEX REPLACE "^LINKER:" "-Wl," option "${option}")
            string(APPEND lines "${branch} ${option}\n")
        endforeach()
    endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -E echo_append "${lines}")
