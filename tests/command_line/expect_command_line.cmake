# Runs TOOL with the ;-list ARGS, with no display in the environment (DISPLAY_NAME as
# $DISPLAY when given), and expects exit code CODE, stdout matching OUT and stderr
# matching ERR (regular expressions, optional).
# ONE_LINE set: stderr is exactly one line. EMULATOR (a |-list) runs TOOL when given;
# line ends are compared as on Linux (a Windows program writes "\r\n").
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(display --unset=DISPLAY)
if(DEFINED DISPLAY_NAME)
    set(display DISPLAY=${DISPLAY_NAME})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${display} --unset=WAYLAND_DISPLAY
                        --unset=QT_QPA_PLATFORM ${emulator} ${TOOL} ${ARGS}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\r\n" "\n" err "${err}")
if(NOT rc EQUAL CODE)
    message(FATAL_ERROR "exit code ${rc}, expected ${CODE}\nstdout: ${out}\nstderr: ${err}")
endif()
if(DEFINED OUT AND NOT out MATCHES "${OUT}")
    message(FATAL_ERROR "stdout does not match '${OUT}':\n${out}")
endif()
if(DEFINED ERR AND NOT err MATCHES "${ERR}")
    message(FATAL_ERROR "stderr does not match '${ERR}':\n${err}")
endif()
if(ONE_LINE)
    string(REGEX MATCHALL "\n" newlines "${err}")
    list(LENGTH newlines lines)
    if(NOT lines EQUAL 1 OR NOT err MATCHES "\n$")
        message(FATAL_ERROR "stderr is not one line:\n${err}")
    endif()
endif()
