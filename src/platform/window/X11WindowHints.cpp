/*
 * Writes X11 window-manager properties through the xcb connection Qt already holds. Each public
 * function first fetches that connection and does nothing when there is none, as when no
 * QGuiApplication exists or the platform is not X11. Atoms are interned by name on every call, one
 * blocking round trip each. Every write is flushed at once, so the window manager sees it without
 * waiting for Qt's next flush.
 */
#include "platform/window/X11WindowHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace qf::platform {

namespace {

// nativeInterface yields nullptr off X11, which makes every hint below a no-op.
xcb_connection_t* connection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto length = static_cast<std::uint16_t>(std::char_traits<char>::length(name));
    // only_if_exists is 0, so the atom is created when missing; a failed reply leaves
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, length, name), nullptr);
    xcb_atom_t value = XCB_ATOM_NONE;
    if (reply)
        value = reply->atom;
    std::free(reply);
    return value;
}

xcb_window_t windowId(QWidget* window) {
    // winId makes Qt create the native window if it has none yet.
    return static_cast<xcb_window_t>(window->winId());
}

// The layout of _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kMotifFunctions = 1u << 0;
constexpr std::uint32_t kMotifDecorations = 1u << 1;
constexpr std::uint32_t kMotifFunctionMinimize = 1u << 3;
constexpr std::uint32_t kMotifFunctionClose = 1u << 5;

} // namespace

void forbidMoveAndResize(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const xcb_atom_t hints = atom(c, "_MOTIF_WM_HINTS");
    // The flags mark the functions and decorations fields as given; decorations 0 means none at
    // all, and the trailing input mode and status stay 0.
    const std::array<std::uint32_t, 5> value = {
        kMotifFunctions | kMotifDecorations, kMotifFunctionClose | kMotifFunctionMinimize, 0, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, windowId(window), hints, hints, 32,
                        static_cast<std::uint32_t>(value.size()), value.data());
    xcb_flush(c);
}

void skipTaskbar(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    std::vector<xcb_atom_t> states;
    // Reads the current state, up to 1024 atoms, so that the states already set are written back
    // too.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, windowId(window), state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply && reply->format == 32) {
        const auto* held = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The value length is in bytes; four bytes per 32-bit atom.
        states.assign(held, held + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    // Adds only the atoms not yet present, so repeated calls never duplicate them.
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        if (const xcb_atom_t skip = atom(c, name);
            std::find(states.begin(), states.end(), skip) == states.end())
            states.push_back(skip);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, windowId(window), state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    xcb_flush(c);
}

void updateTransientFor(QWidget* window) {
    xcb_connection_t* c = connection();
    if (!c || !window->windowHandle())
        return;
    const QWindow* parent = window->windowHandle()->transientParent();
    const xcb_window_t owner = parent ? static_cast<xcb_window_t>(parent->winId()) : 0;
    // With no transient parent the property is deleted rather than left pointing at a former
    // owner.
    if (owner)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, windowId(window), XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &owner);
    else
        xcb_delete_property(c, windowId(window), XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(c);
}

} // namespace qf::platform
