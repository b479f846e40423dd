# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The archives users unpack anywhere, made by CPack from the installed tree:
# the Linux tarball from a native build, the ZIP from the Windows build,
# whose program CPack strips and may have signed first.
# The Debian package is made by debhelper from debian/.
#
# Beside each archive of a program that carries its runtime libraries, CPack
# writes its CycloneDX SBOM, <archive>.cdx.json (release/sbom/sbom.py, run by
# cmake/sbom-cpack.cmake once the archive is made), from the records of the
# libraries this build's NOTICES names (cmake/notices.cmake); not where
# Python 3 is missing, as a user's machine may lack it.

set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_STRIP_FILES ON)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win32)
    set(CPACK_PROGRAM_OF_THE_YEAR_PROGRAM "${PROJECT_BINARY_DIR}/program-of-the-year.exe")
    set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack-windows.cmake")
    # Between CPack's strip and the ZIP, the program is signed where cpack
    # is told to (cmake/authenticode-cpack.cmake), as the release does.
    set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/authenticode-cpack.cmake")
    set(CPACK_PROGRAM_OF_THE_YEAR_SIGNER "${PROJECT_SOURCE_DIR}/release/signing/authenticode.sh")
elseif(WASI)
    # Named as the target is: wasm32-wasi. The module is linked stripped,
    # and a strip for the host's programs may not read it.
    set(CPACK_GENERATOR TGZ)
    set(CPACK_STRIP_FILES OFF)
    set(CPACK_SYSTEM_NAME "${CMAKE_CXX_COMPILER_TARGET}")
else()
    set(CPACK_GENERATOR TGZ)
    string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" CPACK_SYSTEM_NAME)
endif()

if(PROGRAM_OF_THE_YEAR_RUNTIMES)
    find_program(PROGRAM_OF_THE_YEAR_PYTHON python3)
    if(PROGRAM_OF_THE_YEAR_PYTHON)
        if(DEFINED CMAKE_EXECUTABLE_SUFFIX_CXX)
            set(program_file program-of-the-year${CMAKE_EXECUTABLE_SUFFIX_CXX})
        else()
            set(program_file program-of-the-year${CMAKE_EXECUTABLE_SUFFIX})
        endif()
        if(NOT WIN32)
            set(program_file "${CMAKE_INSTALL_BINDIR}/${program_file}")
        endif()
        set(CPACK_PROGRAM_OF_THE_YEAR_SBOM "${PROGRAM_OF_THE_YEAR_PYTHON}" "${PROJECT_SOURCE_DIR}/release/sbom/sbom.py")
        set(CPACK_PROGRAM_OF_THE_YEAR_PROGRAM_FILE "${program_file}")
        set(CPACK_PROGRAM_OF_THE_YEAR_RUNTIMES "${PROGRAM_OF_THE_YEAR_RUNTIMES}")
        set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/sbom-cpack.cmake")
    else()
        message(STATUS "No SBOM beside the archives: python3 not found")
    endif()
endif()

include(CPack)
