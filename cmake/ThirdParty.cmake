# Header-only libraries from the host's Debian packages, for native and cross builds alike.
# Each target adds only its library's own folder, so a cross compiler that reads them never
# sees the host's other headers in /usr/include.

# CLI11 (libcli11-dev): option parsing for the programs, as <CLI/CLI.hpp>. Its headers
# sit directly in /usr/include/CLI, so a folder in the build tree holds just a link to it.
find_path(ZEMBRIK_CLI11_DIR CLI/CLI.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZEMBRIK_CLI11_DIR)
    message(FATAL_ERROR "CLI11 not found (install libcli11-dev)")
endif()
set(zembrik_cli11_include ${CMAKE_BINARY_DIR}/third_party/cli11)
file(MAKE_DIRECTORY ${zembrik_cli11_include})
file(CREATE_LINK ${ZEMBRIK_CLI11_DIR}/CLI ${zembrik_cli11_include}/CLI SYMBOLIC)
add_library(zembrik_cli11 INTERFACE)
target_include_directories(zembrik_cli11 SYSTEM INTERFACE ${zembrik_cli11_include})

# stb_image_write (libstb-dev), header-only: the tests encode their picture files with
# it. Only its include folder is added, as a system folder that keeps its warnings out.
find_path(ZEMBRIK_STB_INCLUDE_DIR stb_image_write.h PATHS /usr/include PATH_SUFFIXES stb
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(zembrik_stb INTERFACE)
target_include_directories(zembrik_stb SYSTEM INTERFACE ${ZEMBRIK_STB_INCLUDE_DIR})

# The author's pictures: libpng and libjpeg-turbo, as zembrik_libpng and zembrik_libjpeg.
# Debian's packages on Linux; for the Windows program, built from Debian's sources.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsLibraries.cmake)
else()
    find_package(PNG REQUIRED)  # libpng-dev
    find_package(JPEG REQUIRED) # libjpeg62-turbo-dev
    add_library(zembrik_libpng INTERFACE)
    target_link_libraries(zembrik_libpng INTERFACE PNG::PNG)
    add_library(zembrik_libjpeg INTERFACE)
    target_link_libraries(zembrik_libjpeg INTERFACE JPEG::JPEG)
endif()

# Text: FreeType for glyphs, HarfBuzz for shaping, as zembrik_freetype and zembrik_harfbuzz.
# Debian's packages on Linux; for the Windows program, built from Debian's sources above.
if(NOT WIN32)
    find_package(Freetype REQUIRED) # libfreetype-dev
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(ZEMBRIK_HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz) # libharfbuzz-dev
    add_library(zembrik_freetype INTERFACE)
    target_link_libraries(zembrik_freetype INTERFACE Freetype::Freetype)
    add_library(zembrik_harfbuzz INTERFACE)
    target_link_libraries(zembrik_harfbuzz INTERFACE PkgConfig::ZEMBRIK_HARFBUZZ)
endif()
