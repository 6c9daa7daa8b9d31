# Runs PROGRAM headless on the install root ROOT for FRAMES frames and fails on a non-zero exit
# code or on any line on standard error that is not one of the program's own "quenmark: "
# notes: headless message boxes and missing-file reports are written there.
execute_process(
    COMMAND ${PROGRAM} --headless --root ${ROOT} --registry ${REGISTRY} --max-frames ${FRAMES} /account:clientinfo.xml
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
string(REGEX REPLACE "\nquenmark: [^\n]*" "" unexpected "\n${errors}")
string(STRIP "${unexpected}" unexpected)
if(NOT exit_code EQUAL 0)
    message(FATAL_ERROR "exit code ${exit_code}\n${errors}")
endif()
if(NOT unexpected STREQUAL "")
    message(FATAL_ERROR "message boxes or reports on standard error:\n${unexpected}")
endif()
