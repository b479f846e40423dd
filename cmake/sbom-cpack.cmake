# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Run by cpack once it has made the archives (CPACK_POST_BUILD_SCRIPTS, set
# in packaging.cmake): the SBOM of each, by sbom.py, in the folder cpack
# then copies the archive to.
foreach(package_file IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(name "${package_file}" NAME)
    execute_process(
        COMMAND ${CPACK_PROGRAM_OF_THE_YEAR_SBOM} archive "${package_file}"
                --name "${CPACK_PACKAGE_NAME}" --version "${CPACK_PACKAGE_VERSION}" --program "${CPACK_PROGRAM_OF_THE_YEAR_PROGRAM_FILE}"
                --runtimes "${CPACK_PROGRAM_OF_THE_YEAR_RUNTIMES}" --tool "cpack=${CMAKE_VERSION}"
                --output "${CPACK_PACKAGE_DIRECTORY}/${name}.cdx.json"
        COMMAND_ERROR_IS_FATAL ANY
    )
endforeach()
