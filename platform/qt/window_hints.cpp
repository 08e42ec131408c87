#include "platform/qt/window_hints.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace zembrik::qt {
namespace {

xcb_atom_t intern(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace

Qt::WindowFlags title_flags(TitleBoxes boxes) {
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (boxes == TitleBoxes::close_only) flags |= Qt::WindowCloseButtonHint;
    return flags;
}

void ask_for_tool_frame(QWidget& window, bool dialog) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    // Most preferred first: a window manager takes the first type it knows.
    std::vector<xcb_atom_t> types{intern(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR")};
    types.push_back(
        intern(connection, dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL"));
    const xcb_atom_t property = intern(connection, "_NET_WM_WINDOW_TYPE");
    if (property == XCB_ATOM_NONE) return;
    const auto id = static_cast<xcb_window_t>(window.winId()); // creates the native window
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(types.size()), types.data());
    xcb_flush(connection);
}

} // namespace zembrik::qt
