# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# The archives users unpack anywhere, made by CPack from the installed tree:
# the Linux tarball from a native build, the ZIP from the Windows build.
# The Debian package is made by debhelper from debian/.

set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
set(CPACK_STRIP_FILES ON)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win32)
    set(CPACK_PROGRAM_OF_THE_YEAR_PROGRAM "${PROJECT_BINARY_DIR}/program-of-the-year.exe")
    set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack-windows.cmake")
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

include(CPack)
