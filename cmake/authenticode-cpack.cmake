# SPDX-FileCopyrightText: 2026 The program-of-the-year developers
# SPDX-License-Identifier: MIT
# Run by cpack once it has installed the Windows program, stripped, and
# before it makes the ZIP (CPACK_PRE_BUILD_SCRIPTS, set in packaging.cmake):
# where cpack is given CPACK_PROGRAM_OF_THE_YEAR_AUTHENTICODE (cpack -D, as
# release/zip/make.sh gives it), release/signing/authenticode.sh signs the
# program there, or attaches a signature to it:
#   sign;SIGNER        signed by the signer's PEM file, at SOURCE_DATE_EPOCH,
#                      which cpack-windows.cmake has set
#   attach;SIGNATURE   a signature osslsigncode extract-signature took from
#                      another program (script/verify-release)
# Without it, the program stays as the strip left it, unsigned.
if(NOT CPACK_PROGRAM_OF_THE_YEAR_AUTHENTICODE)
    return()
endif()
list(LENGTH CPACK_PROGRAM_OF_THE_YEAR_AUTHENTICODE length)
if(NOT length EQUAL 2)
    message(FATAL_ERROR "CPACK_PROGRAM_OF_THE_YEAR_AUTHENTICODE is sign;SIGNER or attach;SIGNATURE, not ${CPACK_PROGRAM_OF_THE_YEAR_AUTHENTICODE}")
endif()
list(GET CPACK_PROGRAM_OF_THE_YEAR_AUTHENTICODE 0 action)
list(GET CPACK_PROGRAM_OF_THE_YEAR_AUTHENTICODE 1 file)
get_filename_component(name "${CPACK_PROGRAM_OF_THE_YEAR_PROGRAM}" NAME)
set(program "${CPACK_TEMPORARY_DIRECTORY}/${name}")
if(action STREQUAL "sign")
    set(call sign_program "${program}" "${file}" "${CPACK_PACKAGE_NAME}" "$ENV{SOURCE_DATE_EPOCH}")
elseif(action STREQUAL "attach")
    set(call attach_signature "${program}" "${file}")
else()
    message(FATAL_ERROR "CPACK_PROGRAM_OF_THE_YEAR_AUTHENTICODE: no action ${action}, but sign or attach")
endif()
execute_process(COMMAND bash "${CPACK_PROGRAM_OF_THE_YEAR_SIGNER}" ${call} COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "${name}: ${action}ed")
