# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Reads the list of Linux builds, linux-builds.txt (its head says what each
# column holds), through the scripts' own reader, linux_build_rows in
# script/helpers.sh, so that both take and refuse the same rows.

set(linux_builds_list "${CMAKE_CURRENT_LIST_DIR}/linux-builds.txt")
set(linux_builds_helpers "${CMAKE_CURRENT_LIST_DIR}/../script/helpers.sh")
set(linux_builds_artifacts "${CMAKE_CURRENT_LIST_DIR}/../release/artifacts.sh")

# Sets `result_var` to what a function of script/helpers.sh prints (or,
# for artifact_name, of release/artifacts.sh, the reader of the table of
# what ships), as a list of its lines; stops configure, with its message,
# where it fails.
#   script_helper(result_var function [argument...])
function(script_helper result_var function)
    set(helpers "${linux_builds_helpers}")
    if(function STREQUAL "artifact_name")
        set(helpers "${linux_builds_artifacts}")
    endif()
    execute_process(
        COMMAND bash "${helpers}" ${function} ${ARGN}
        OUTPUT_VARIABLE output
        ERROR_VARIABLE error
        RESULT_VARIABLE failed
    )
    if(failed)
        # Its message as it stands, not wrapped as an error's would be.
        message(NOTICE "${error}")
        message(FATAL_ERROR "${helpers} ${function} ${ARGN} failed")
    endif()
    string(REGEX REPLACE "\n$" "" output "${output}")
    string(REPLACE "\n" ";" output "${output}")
    set(${result_var} "${output}" PARENT_SCOPE)
endfunction()

# Sets `archs_var` to the architectures of the list, in its order, and for
# each of them linux_build_<arch>_<column> (triplet, processor, machine,
# emulator, shipped, missing_on, platform), with _ in machine back to a blank and -
# as empty, and linux_build_<arch>_packages, the Debian packages that build
# and run it here (linux_build_packages in script/helpers.sh). One process
# reads the list at each call. An edit of the list configures the build again.
macro(read_linux_builds archs_var)
    if(NOT CMAKE_IN_TRY_COMPILE)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${linux_builds_list}")
    endif()
    script_helper(_rows linux_build_rows --packages)
    set(${archs_var} "")
    foreach(_row IN LISTS _rows)
        string(REPLACE " " ";" _fields "${_row}")
        list(POP_FRONT _fields _arch)
        list(APPEND ${archs_var} ${_arch})
        foreach(_column IN ITEMS triplet processor machine emulator shipped missing_on platform)
            list(POP_FRONT _fields _value)
            if(_value STREQUAL "-")
                set(_value "")
            endif()
            if(_column STREQUAL machine)
                string(REPLACE "_" " " _value "${_value}")
            endif()
            set(linux_build_${_arch}_${_column} "${_value}")
        endforeach()
        string(REPLACE "," ";" linux_build_${_arch}_packages "${_fields}")
    endforeach()
endmacro()
