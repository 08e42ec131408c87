# The tools from a folder whose name has a letter outside the ANSI code pages (ř), with
# every file they read and write in it: zembrik-inspect reads a page there, zembrik-frames
# renders it with its picture, writes its frames there and plays the clip found beside it.
#   -DINSPECT= -DFRAMES= the tools; -DEXAMPLE= the example page's folder; -DCLIP= a clip;
#   -DINSTALLED= where the clip lies, from the program's folder; -DWORK= a scratch folder;
#   -DEMULATOR= (a |-list) runs the tools when given.
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(folder "${WORK}/Příklad")
set(bin "${folder}/bin")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${bin}" "${WORK}/elsewhere" "${WORK}/plain")
file(COPY "${EXAMPLE}/" DESTINATION "${folder}")
file(COPY "${INSPECT}" "${FRAMES}" DESTINATION "${bin}")
get_filename_component(inspect_name "${INSPECT}" NAME)
get_filename_component(frames_name "${FRAMES}" NAME)
get_filename_component(installed "${bin}/${INSTALLED}" ABSOLUTE)
get_filename_component(installed_dir "${installed}" DIRECTORY)
file(MAKE_DIRECTORY "${installed_dir}")
file(COPY_FILE "${CLIP}" "${installed}")
file(COPY_FILE "${CLIP}" "${WORK}/plain/globe.avi")

# Runs a tool from the folder in WORK/elsewhere; fails unless it ends with exit code 0.
function(run what)
    execute_process(COMMAND ${emulator} ${ARGN} WORKING_DIRECTORY "${WORK}/elsewhere"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what}: exit code ${rc}\nstdout: ${out}\nstderr: ${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

run("zembrik-inspect" "${bin}/${inspect_name}" --strict "${folder}/page.txt")
if(NOT out MATCHES "\"title\": \"Hills\"")
    message(FATAL_ERROR "zembrik-inspect did not read the page:\n${out}")
endif()

run("zembrik-frames" "${bin}/${frames_name}" --publication "${folder}/page.txt"
    "${folder}/výstup.png")
if(NOT EXISTS "${folder}/výstup.png" OR NOT err STREQUAL "")
    message(FATAL_ERROR "zembrik-frames did not render the page with its picture:\n${err}")
endif()

# Sessions: the clip found beside the program, the same clip named from a plain folder,
# and none.
set(session "${bin}/${frames_name}" --ticks 3)
run("session, clip beside the program" ${session} --out-dir "${folder}/snímky"
    "${folder}/snímky/last.png")
run("session, clip named" ${session} --clip "${WORK}/plain/globe.avi" "${WORK}/plain/last.png")
run("session, no clip" ${session} --clip "${WORK}/plain/none.avi" "${WORK}/plain/black.png")
file(SHA256 "${folder}/snímky/last.png" found)
file(SHA256 "${WORK}/plain/last.png" named)
file(SHA256 "${WORK}/plain/black.png" black)
if(NOT EXISTS "${folder}/snímky/frame-0003.png")
    message(FATAL_ERROR "no frames written in ${folder}/snímky")
endif()
if(NOT found STREQUAL named OR found STREQUAL black)
    message(FATAL_ERROR "the clip beside the program in ${folder} did not play")
endif()
file(REMOVE_RECURSE "${WORK}")
