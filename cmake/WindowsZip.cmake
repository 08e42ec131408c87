# The Windows build's package: zembrik-windows-i686.zip with zembrik.exe, the clip it plays beside it, a short README and the licences of what the
# program links in (CRLF line ends, for Notepad).
if(NOT WIN32)
    return()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZEMBRIK_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/zembrik-windows-i686.zip CACHE INTERNAL
    "The Windows package")
set(zip_stage ${CMAKE_BINARY_DIR}/windows-zip)
set(zip_readme ${CMAKE_BINARY_DIR}/windows-zip-readme.txt)
configure_file(${PROJECT_SOURCE_DIR}/docs/windows-zip-readme.txt ${zip_readme} @ONLY
               NEWLINE_STYLE CRLF)
set(zip_licences ${CMAKE_BINARY_DIR}/windows-zip-licences.txt)
configure_file(${PROJECT_SOURCE_DIR}/docs/windows-zip-licences.txt ${zip_licences} @ONLY
               NEWLINE_STYLE CRLF)

set(zip_files globe.avi LICENCES.txt README.txt)
set(ZEMBRIK_WINDOWS_ZIP_PACK ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/pack_zip.py CACHE
    INTERNAL "The command that packs the Windows zip: OUT.zip FOLDER NAME...")
set(zip_copies
    COMMAND ${CMAKE_COMMAND} -E copy ${ZEMBRIK_GLOBE_CLIP} ${zip_stage}/globe.avi
    COMMAND ${CMAKE_COMMAND} -E copy ${zip_readme} ${zip_stage}/README.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${zip_licences} ${zip_stage}/LICENCES.txt)
set(zip_depends globe_clip ${ZEMBRIK_GLOBE_CLIP} ${zip_readme} ${zip_licences})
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
    # Fixed times and no extra fields: the same inputs give the same zip.
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/pack_zip.py ${ZEMBRIK_WINDOWS_ZIP}
            ${zip_stage} ${zip_files}
    DEPENDS ${zip_depends} ${CMAKE_CURRENT_LIST_DIR}/pack_zip.py
    COMMENT "Packing zembrik-windows-i686.zip"
    VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${ZEMBRIK_WINDOWS_ZIP})
set(ZEMBRIK_WINDOWS_ZIP_FILES ${zip_files} CACHE INTERNAL "The Windows zip's entries, in order")
