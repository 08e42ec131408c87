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

xcb_connection_t* x11_connection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

void set_atoms(xcb_connection_t* connection, xcb_window_t id, const char* property,
               const std::vector<xcb_atom_t>& atoms) {
    const xcb_atom_t p = intern(connection, property);
    if (p == XCB_ATOM_NONE) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, p, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
}

} // namespace

Qt::WindowFlags title_flags(TitleBoxes boxes) {
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (boxes == TitleBoxes::close_only) flags |= Qt::WindowCloseButtonHint;
    return flags;
}

void ask_for_tool_frame(QWidget& window, bool dialog) {
    xcb_connection_t* connection = x11_connection();
    if (connection == nullptr) return;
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

void ask_for_passive_window(QWidget& window) {
    xcb_connection_t* connection = x11_connection();
    if (connection == nullptr) return;
    const auto id = static_cast<xcb_window_t>(window.winId()); // creates the native window
    set_atoms(connection, id, "_NET_WM_WINDOW_TYPE",
              {intern(connection, "_NET_WM_WINDOW_TYPE_UTILITY")});
    // Set by the client before the first map, as the window's initial state; Qt adds its
    // own states to these when it shows the window.
    set_atoms(connection, id, "_NET_WM_STATE",
              {intern(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
               intern(connection, "_NET_WM_STATE_SKIP_PAGER")});
    // Closing stays; taking the focus goes: a window without it is one the window manager
    // never offers the keyboard.
    set_atoms(connection, id, "WM_PROTOCOLS",
              {intern(connection, "WM_DELETE_WINDOW"), intern(connection, "_NET_WM_PING")});
    xcb_flush(connection);
}

} // namespace zembrik::qt
