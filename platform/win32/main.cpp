// zembrik.exe: the viewer on 32-bit Windows (Win32, AVIFIL32).
#include "platform/win32/avifil_clip_decoder.h"
#include "platform/win32/resource_bitmaps.h"
#include "platform/win32/win32_port.h"
#include "shell/app.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*command_line*/,
                   int /*show*/) {
    // The command line is not interpreted; the panel shows normally whatever the show
    // command says.
    zembrik::win32::ResourceBitmaps bitmaps(instance);
    zembrik::AvifilClipDecoder decoder;
    zembrik::win32::Win32Port port(instance, bitmaps, decoder);
    return zembrik::app_main(port);
}
