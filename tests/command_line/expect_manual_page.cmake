# Expects the manual page PAGE (roff, as help2man writes it) to name every option that
# TOOL --help lists, and the version that TOOL --version prints.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY ${TOOL} --help
                RESULT_VARIABLE rc OUTPUT_VARIABLE help)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY ${TOOL} --version
                OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${TOOL} --help: exit code ${rc}")
endif()
file(READ ${PAGE} page)
# roff writes a minus as \-.
string(REPLACE "\\-" "-" page "${page}")
string(REGEX MATCHALL "\n  [^\n]*--[a-z][a-z-]*" option_lines "${help}")
if(NOT option_lines)
    message(FATAL_ERROR "no options found in the help of ${TOOL}:\n${help}")
endif()
foreach(line ${option_lines})
    string(REGEX MATCH "--[a-z][a-z-]*" option "${line}")
    string(FIND "${page}" "${option}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${PAGE} does not mention ${option}")
    endif()
endforeach()
string(REGEX REPLACE "^[^ ]+ " "" number "${version}")
string(FIND "${page}" "${number}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} does not say version ${number}")
endif()
