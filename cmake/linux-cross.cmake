# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The toolchain file of every Linux build in linux-builds.txt: the row whose
# triplet is PROGRAM_OF_THE_YEAR_TRIPLET, with Debian's cross compiler
# g++-<triplet>, for the row's processor, PROGRAM_OF_THE_YEAR_PROCESSOR:
#   cmake --preset release --toolchain cmake/linux-cross.cmake \
#       -DPROGRAM_OF_THE_YEAR_TRIPLET=<triplet> [-DPROGRAM_OF_THE_YEAR_PROCESSOR=<processor>] \
#       -B build/linux-<arch>
# which script/cross-build runs for an architecture named as Debian names it,
# giving both, from the row it read. Without the processor, the first of a
# configure's loads of this file reads it from the list and keeps it in the
# cache, as a build folder keeps its toolchain; the loads after it, and
# those of the checks of compiler and linker options, take it from there.
if(NOT PROGRAM_OF_THE_YEAR_TRIPLET)
    message(FATAL_ERROR "cmake/linux-cross.cmake: set PROGRAM_OF_THE_YEAR_TRIPLET to a triplet of cmake/linux-builds.txt")
endif()
# The checks of compiler and linker options configure the toolchain again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PROGRAM_OF_THE_YEAR_TRIPLET PROGRAM_OF_THE_YEAR_PROCESSOR)

if(NOT PROGRAM_OF_THE_YEAR_PROCESSOR)
    include("${CMAKE_CURRENT_LIST_DIR}/linux-builds.cmake")
    read_linux_builds(linux_builds)
    foreach(arch IN LISTS linux_builds)
        if(linux_build_${arch}_triplet STREQUAL PROGRAM_OF_THE_YEAR_TRIPLET)
            set(PROGRAM_OF_THE_YEAR_PROCESSOR ${linux_build_${arch}_processor} CACHE STRING
                "The processor of PROGRAM_OF_THE_YEAR_TRIPLET's row of cmake/linux-builds.txt")
        endif()
    endforeach()
    if(NOT PROGRAM_OF_THE_YEAR_PROCESSOR)
        message(FATAL_ERROR "cmake/linux-cross.cmake: no row of cmake/linux-builds.txt has the triplet ${PROGRAM_OF_THE_YEAR_TRIPLET}")
    endif()
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${PROGRAM_OF_THE_YEAR_PROCESSOR})
set(cross_triplet ${PROGRAM_OF_THE_YEAR_TRIPLET})
include("${CMAKE_CURRENT_LIST_DIR}/cross.cmake")
