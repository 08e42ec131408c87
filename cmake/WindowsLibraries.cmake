# Libraries that Debian packages for Linux but not for MinGW, built for the Windows program
# from Debian's own source packages (scripts/install-deps.sh unpacks them into
# ZEMBRIK_DEB_SOURCES), so both programs run the same version of the same code. Each is
# built once per build tree, with this build's toolchain, into a prefix of its own, and
# used as a static library: the .exe stays self-contained.
#
# A library is one call:
#   zembrik_windows_library(<target> SOURCE_PACKAGE <debian source package>
#       LIBRARIES <static library file names, in link order> [CMAKE_ARGS <args>...]
#       [LINK <targets the library needs>...] [DEPENDS <zembrik_windows_library targets>...]
#       [INCLUDE_SUBDIR <folder under include/ that its users name headers from>]
#       NOTICE <name> LICENCE_FILES <files in the source, as the zip's LICENCES.txt quotes them>)
# and gives the INTERFACE target <target> (headers and libraries). The source package
# goes into install-deps.sh's source_packages too.
include(ExternalProject)

# zembrik_windows_notice(<name> <file>): a notice that cmake/WindowsZip.cmake adds to the
# zip's LICENCES.txt, under the name of what zembrik.exe holds.
function(zembrik_windows_notice name file)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "${name}: no notice at ${file}")
    endif()
    set_property(GLOBAL APPEND PROPERTY ZEMBRIK_WINDOWS_NOTICES "${name}|${file}")
endfunction()

set(ZEMBRIK_DEB_SOURCES /var/cache/zembrik/deb-sources CACHE PATH
    "Debian source packages unpacked by scripts/install-deps.sh")
set(zembrik_windows_prefix ${CMAKE_BINARY_DIR}/third_party/windows)

function(zembrik_windows_library target)
    cmake_parse_arguments(W "" "SOURCE_PACKAGE;NOTICE;INCLUDE_SUBDIR"
                          "LIBRARIES;CMAKE_ARGS;LINK;DEPENDS;LICENCE_FILES" ${ARGN})
    file(GLOB candidates LIST_DIRECTORIES true ${ZEMBRIK_DEB_SOURCES}/${W_SOURCE_PACKAGE}-*)
    set(source_dir "")
    foreach(c ${candidates})
        if(IS_DIRECTORY ${c} AND EXISTS ${c}/CMakeLists.txt)
            set(source_dir ${c})
        endif()
    endforeach()
    if(NOT source_dir)
        message(FATAL_ERROR "${W_SOURCE_PACKAGE}: no unpacked source in ${ZEMBRIK_DEB_SOURCES} "
                            "(run scripts/install-deps.sh)")
    endif()
    # The program links the library in: the zip carries its notice.
    foreach(file ${W_LICENCE_FILES})
        zembrik_windows_notice("${W_NOTICE}" ${source_dir}/${file})
    endforeach()
    set(prefix ${zembrik_windows_prefix}/${target})
    set(libraries "")
    foreach(lib ${W_LIBRARIES})
        list(APPEND libraries ${prefix}/lib/${lib})
    endforeach()
    set(deps "")
    foreach(d ${W_DEPENDS})
        list(APPEND deps ${d}_build)
    endforeach()
    ExternalProject_Add(${target}_build
        SOURCE_DIR ${source_dir}
        BINARY_DIR ${CMAKE_BINARY_DIR}/third_party/build/${target}
        INSTALL_DIR ${prefix}
        CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
                   -DCMAKE_BUILD_TYPE=Release
                   -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
                   -DCMAKE_INSTALL_LIBDIR=<INSTALL_DIR>/lib
                   -DCMAKE_INSTALL_INCLUDEDIR=<INSTALL_DIR>/include
                   -DCMAKE_PREFIX_PATH=${zembrik_windows_prefix}
                   ${W_CMAKE_ARGS}
        BUILD_BYPRODUCTS ${libraries}
        DEPENDS ${deps}
        UPDATE_COMMAND ""
        # Quiet unless a step fails, then its log is shown.
        LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
    # The folder must exist when the target is defined; the build fills it.
    set(include_dir ${prefix}/include)
    if(W_INCLUDE_SUBDIR)
        set(include_dir ${include_dir}/${W_INCLUDE_SUBDIR})
    endif()
    file(MAKE_DIRECTORY ${include_dir})
    add_library(${target} INTERFACE)
    target_include_directories(${target} SYSTEM INTERFACE ${include_dir})
    target_link_libraries(${target} INTERFACE ${libraries} ${W_LINK})
    add_dependencies(${target} ${target}_build)
endfunction()

# Debian's libz-mingw-w64-dev; its static library, not the DLL's import library.
find_library(ZEMBRIK_MINGW_ZLIB NAMES libz.a REQUIRED)
zembrik_windows_notice("zlib" /usr/share/doc/libz-mingw-w64-dev/copyright)

zembrik_windows_library(zembrik_libpng SOURCE_PACKAGE libpng1.6
    LIBRARIES libpng16.a LINK ${ZEMBRIK_MINGW_ZLIB}
    NOTICE "libpng" LICENCE_FILES LICENSE
    CMAKE_ARGS -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
               -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON)

# Without SIMD (it needs NASM): the C code gives the same pixels as the SIMD code with the
# integer transform, the one the decoder asks for.
zembrik_windows_library(zembrik_libjpeg SOURCE_PACKAGE libjpeg-turbo
    LIBRARIES libjpeg.a
    NOTICE "libjpeg-turbo" LICENCE_FILES LICENSE.md README.ijg
    CMAKE_ARGS -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF)

# Outlines only: the text path reads TrueType and OpenType outlines from memory, so the
# PNG-glyph, bzip2, brotli and HarfBuzz helpers stay out (the Linux build's are never
# reached). zlib is the one the picture decoder links: FreeType's own copy would clash.
zembrik_windows_library(zembrik_freetype SOURCE_PACKAGE freetype
    LIBRARIES libfreetype.a INCLUDE_SUBDIR freetype2 LINK ${ZEMBRIK_MINGW_ZLIB}
    NOTICE "FreeType" LICENCE_FILES LICENSE.TXT docs/FTL.TXT
    CMAKE_ARGS -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY=${ZEMBRIK_MINGW_ZLIB}
               -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON
               -DFT_DISABLE_BROTLI=ON)
# Its own OpenType functions, as on Linux (the text path gives it the font's bytes).
zembrik_windows_library(zembrik_harfbuzz SOURCE_PACKAGE harfbuzz
    LIBRARIES libharfbuzz.a INCLUDE_SUBDIR harfbuzz
    NOTICE "HarfBuzz" LICENCE_FILES COPYING
    CMAKE_ARGS -DBUILD_SHARED_LIBS=OFF -DHB_HAVE_FREETYPE=OFF -DHB_HAVE_GLIB=OFF
               -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF
               -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF)
