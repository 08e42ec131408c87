# Runs TOOL with the ;-list ARGS (through EMULATOR, a |-list, when given) and expects
# exit code 2 and the usage text.
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${TOOL} ${ARGS} RESULT_VARIABLE rc ERROR_VARIABLE err
                OUTPUT_QUIET)
if(NOT rc EQUAL 2)
    message(FATAL_ERROR "exit code ${rc}, expected 2")
endif()
if(NOT err MATCHES "usage: zembrik-frames")
    message(FATAL_ERROR "no usage message: ${err}")
endif()
