# Installing on Linux: the three programs, the clip, the desktop entry, the icon theme,
# a manual page for each program and the authors' guide with its example; `cpack` makes
# the Debian package `zembrik` of it. The Windows build packages itself its own way.
if(WIN32 OR CMAKE_CROSSCOMPILING)
    return()
endif()
include(GNUInstallDirs)

set(ZEMBRIK_MAINTAINER "Zembrik developers <zembrik@tallowmere.org>")
set(ZEMBRIK_DEB_RELEASE 1)
set(ZEMBRIK_DEB_VERSION ${PROJECT_VERSION}-${ZEMBRIK_DEB_RELEASE})

set(zembrik_programs zembrik-frames zembrik-inspect)
if(ZEMBRIK_GUI)
    list(PREPEND zembrik_programs zembrik)
endif()
set(ZEMBRIK_PROGRAMS ${zembrik_programs} CACHE INTERNAL "The installed programs")
install(TARGETS ${zembrik_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ZEMBRIK_GLOBE_CLIP} DESTINATION ${CMAKE_INSTALL_DATADIR}/zembrik)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/zembrik.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${ZEMBRIK_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Manual pages from each program's own --help and --version, so they say what it does,
# with the examples, files and exit codes of resources/package/man/PROGRAM.h2m.
find_program(ZEMBRIK_HELP2MAN help2man REQUIRED)
find_program(ZEMBRIK_GZIP gzip REQUIRED)
set(man_dir ${CMAKE_BINARY_DIR}/man)
set(man_zembrik "show a publication page as a sheet of paper in 3D over the desktop")
set(man_zembrik-frames "render the viewer's frames to PNG files and movies without a window")
set(man_zembrik-inspect "print a publication as the viewer's loader reads it, as JSON")
set(man_pages)
foreach(program ${zembrik_programs})
    set(page ${man_dir}/${program}.1)
    set(sections ${PROJECT_SOURCE_DIR}/resources/package/man/${program}.h2m)
    add_custom_command(
        OUTPUT ${page} ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${man_dir}
        COMMAND ${ZEMBRIK_HELP2MAN} --no-info --section=1 "--name=${man_${program}}"
                --include=${sections} --output=${page} $<TARGET_FILE:${program}>
        COMMAND ${ZEMBRIK_GZIP} -9nf --keep ${page}
        DEPENDS ${program} ${sections}
        COMMENT "Writing the manual page of ${program}"
        VERBATIM)
    list(APPEND man_pages ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(zembrik_man_pages ALL DEPENDS ${man_pages})
set(ZEMBRIK_MAN_DIR ${man_dir} CACHE INTERNAL "The generated manual pages")

# What Debian asks of every package's documentation folder.
string(TIMESTAMP ZEMBRIK_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/resources/package/changelog.Debian.in
               ${CMAKE_BINARY_DIR}/package/changelog.Debian @ONLY)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.Debian.gz
    COMMAND ${ZEMBRIK_GZIP} -9nf --keep ${CMAKE_BINARY_DIR}/package/changelog.Debian
    DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.Debian
    VERBATIM)
add_custom_target(zembrik_package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/resources/package/copyright
              ${CMAKE_BINARY_DIR}/package/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The authors' guide and its example beside it, as the guide links them.
install(FILES ${PROJECT_SOURCE_DIR}/docs/writing-a-page.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/example/page.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/example)
install(FILES ${PROJECT_SOURCE_DIR}/docs/example/pictures/hills.png
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/example/pictures)
install(FILES ${PROJECT_SOURCE_DIR}/docs/example/fonts/DejaVuSerif-Bold.ttf
              ${PROJECT_SOURCE_DIR}/docs/example/fonts/DejaVu-copyright.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/example/fonts)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zembrik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ZEMBRIK_MAINTAINER})
set(CPACK_PACKAGE_VENDOR Tallowmere)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "publication page as a sheet of paper in 3D over the desktop")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
     "Zembrik shows a publication page as a sheet of paper in 3D perspective,"
     "floating over a snapshot of the X11 desktop: the sheet spins, zooms and turns"
     "its page, a looping video plays on the page, and a small control panel steers"
     "it. zembrik-frames renders the same frames to PNG files and movies without a"
     "display; zembrik-inspect prints a publication as the loader reads it.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZEMBRIK_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
