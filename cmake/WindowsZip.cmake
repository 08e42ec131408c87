# The Windows build's package: zembrik-windows-i686.zip with zembrik.exe, the clip it plays
# beside it, a short README (CRLF line ends, for Notepad) and the licence of the DejaVu
# faces the program carries (Debian's copyright file of fonts-dejavu-core).
if(NOT WIN32)
    return()
endif()
set(ZEMBRIK_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/zembrik-windows-i686.zip CACHE INTERNAL
    "The Windows package")
set(zip_stage ${CMAKE_BINARY_DIR}/windows-zip)
set(zip_readme ${CMAKE_BINARY_DIR}/windows-zip-readme.txt)
configure_file(${PROJECT_SOURCE_DIR}/docs/windows-zip-readme.txt ${zip_readme} @ONLY
               NEWLINE_STYLE CRLF)

set(ZEMBRIK_DEJAVU_LICENCE /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH
    "The carried faces' licence (fonts-dejavu-core)")
set(zip_files globe.avi README.txt DejaVu-licence.txt)
set(zip_copies
    COMMAND ${CMAKE_COMMAND} -E copy ${ZEMBRIK_GLOBE_CLIP} ${zip_stage}/globe.avi
    COMMAND ${CMAKE_COMMAND} -E copy ${zip_readme} ${zip_stage}/README.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${ZEMBRIK_DEJAVU_LICENCE} ${zip_stage}/DejaVu-licence.txt)
set(zip_depends globe_clip ${ZEMBRIK_GLOBE_CLIP} ${zip_readme} ${ZEMBRIK_DEJAVU_LICENCE})
if(TARGET zembrik)
    list(PREPEND zip_files zembrik.exe)
    list(APPEND zip_copies COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zembrik>
                                   ${zip_stage}/zembrik.exe)
    list(APPEND zip_depends zembrik)
else()
    message(WARNING "There is no zembrik target: the zip holds no zembrik.exe")
endif()

add_custom_command(
    OUTPUT ${ZEMBRIK_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_stage}
    ${zip_copies}
    # A fixed time stamp: the same inputs give the same zip.
    COMMAND ${CMAKE_COMMAND} -E chdir ${zip_stage} ${CMAKE_COMMAND} -E tar cf
            ${ZEMBRIK_WINDOWS_ZIP} --format=zip "--mtime=2026-01-01 00:00:00 UTC" ${zip_files}
    DEPENDS ${zip_depends}
    COMMENT "Packing zembrik-windows-i686.zip"
    VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${ZEMBRIK_WINDOWS_ZIP})
