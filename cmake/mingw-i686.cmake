# Cross build of the 32-bit Windows program with MinGW-w64 (i686), tested under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ZEMBRIK_MINGW_TRIPLE i686-w64-mingw32)
# The posix-threads flavour: GoogleTest needs std::thread and std::mutex.
set(CMAKE_C_COMPILER ${ZEMBRIK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEMBRIK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEMBRIK_MINGW_TRIPLE}-windres)

# SSE2 maths, as on the 64-bit Linux build: with x87 registers the view angles differ
# from Linux by an ulp now and then, and the frames with them.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
# One self-contained .exe (no libgcc/libstdc++/winpthread DLLs beside it), allowed the
# upper 2 GB of address space on 64-bit Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--large-address-aware")

set(CMAKE_FIND_ROOT_PATH /usr/${ZEMBRIK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config looks in the MinGW tree only; otherwise it silently finds the host's
# libraries (FFmpeg, libpng) and the link fails late, or worse, does not.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${ZEMBRIK_MINGW_TRIPLE}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Build-time generators and the tests run through Wine, with a prefix of their own in
# the build folder (made on the first run, see scripts/wine-run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh
                                   ${CMAKE_BINARY_DIR}/wineprefix)
