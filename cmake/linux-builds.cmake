# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Reads the list of Linux builds, linux-builds.txt (its head says what each
# column holds).

set(linux_builds_list "${CMAKE_CURRENT_LIST_DIR}/linux-builds.txt")

# Sets `archs_var` to the architectures of the list, in its order, and for
# each of them linux_build_<arch>_<column> (triplet, processor, machine,
# emulator, shipped, missing_on), with _ in machine back to a blank and -
# as empty.
macro(read_linux_builds archs_var)
    file(STRINGS "${linux_builds_list}" _rows REGEX "^[^#]")
    set(${archs_var} "")
    foreach(_row IN LISTS _rows)
        string(REGEX REPLACE "[ \t]+" ";" _fields "${_row}")
        list(LENGTH _fields _count)
        if(NOT _count EQUAL 7)
            message(FATAL_ERROR "${linux_builds_list}: not 7 columns: ${_row}")
        endif()
        list(POP_FRONT _fields _arch)
        list(APPEND ${archs_var} ${_arch})
        foreach(_column IN ITEMS triplet processor machine emulator shipped missing_on)
            list(POP_FRONT _fields _value)
            if(_value STREQUAL "-")
                set(_value "")
            endif()
            if(_column STREQUAL machine)
                string(REPLACE "_" " " _value "${_value}")
            endif()
            set(linux_build_${_arch}_${_column} "${_value}")
        endforeach()
    endforeach()
endmacro()
