# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The toolchain file of every Linux build in linux-builds.txt: the row whose
# triplet is PROGRAM_OF_THE_YEAR_TRIPLET, with Debian's cross compiler
# g++-<triplet>:
#   cmake --preset release --toolchain cmake/linux-cross.cmake \
#       -DPROGRAM_OF_THE_YEAR_TRIPLET=<triplet> -B build/linux-<arch>
# which script/cross-build runs for an architecture named as Debian names it.
if(NOT PROGRAM_OF_THE_YEAR_TRIPLET)
    message(FATAL_ERROR "cmake/linux-cross.cmake: set PROGRAM_OF_THE_YEAR_TRIPLET to a triplet of cmake/linux-builds.txt")
endif()
# The checks of compiler and linker options configure the toolchain again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PROGRAM_OF_THE_YEAR_TRIPLET)

include("${CMAKE_CURRENT_LIST_DIR}/linux-builds.cmake")
read_linux_builds(linux_builds)
set(cross_processor "")
foreach(arch IN LISTS linux_builds)
    if(linux_build_${arch}_triplet STREQUAL PROGRAM_OF_THE_YEAR_TRIPLET)
        set(cross_processor ${linux_build_${arch}_processor})
    endif()
endforeach()
if(NOT cross_processor)
    message(FATAL_ERROR "cmake/linux-cross.cmake: no row of cmake/linux-builds.txt has the triplet ${PROGRAM_OF_THE_YEAR_TRIPLET}")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cross_processor})
set(cross_triplet ${PROGRAM_OF_THE_YEAR_TRIPLET})
include("${CMAKE_CURRENT_LIST_DIR}/cross.cmake")
