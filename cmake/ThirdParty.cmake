# Header-only libraries from the host's Debian packages, for native and cross builds alike.
# Each target adds only its library's own folder, so a cross compiler that reads them never
# sees the host's other headers in /usr/include. (stb's zembrik_stb sits beside its decoder
# in resources/bitmaps.)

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
