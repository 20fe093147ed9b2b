/*
 * Reads what a window manager sees on the program's windows by querying the X server over the xcb
 * connection Qt already holds. Small helpers intern atom names, fetch a property as a malloc'd
 * reply, and decode it as 32-bit words or 8-bit text; readX11Window combines these into an
 * X11Window, and taskbarEntries filters the top-level widgets with it. The root-window queries
 * read what the window manager publishes. Each request waits for its reply at once, and a failed
 * reply gives an empty or zero result instead of an error.
 */
#include "x11/X11Window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace qf::test {

namespace {

xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// xcb allocates each reply with malloc, so the deleter frees it with std::free on every return
// path.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(const char* name) {
    xcb_connection_t* c = connection();
    // xcb_intern_atom takes a 16-bit name length; only_if_exists is 0, so a name the server has
    // not seen yet still gets an atom.
    const auto length = static_cast<std::uint16_t>(std::string(name).size());
    Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, length, name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{0};
}

QString atomName(xcb_atom_t value) {
    xcb_connection_t* c = connection();
    Owned<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(c, xcb_get_atom_name(c, value), nullptr), &std::free);
    if (!reply)
        return {};
    return QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                               xcb_get_atom_name_name_length(reply.get()));
}

// Offset and length count 32-bit units, so at most 4096 words (16 KiB) are read and a longer value
// comes back cut short; any type is accepted and the property is not deleted.
Owned<xcb_get_property_reply_t> property(std::uint32_t window, xcb_atom_t name) {
    xcb_connection_t* c = connection();
    return {
        xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr),
        &std::free};
}

std::vector<std::uint32_t> words(std::uint32_t window, xcb_atom_t name) {
    const auto reply = property(window, name);
    // A missing property has format 0, so it, like 8- or 16-bit data, gives an empty list; the
    // value length is in bytes, so five Motif hint words are 20 bytes and give 5 entries.
    if (!reply || reply->format != 32)
        return {};
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

QString text(std::uint32_t window, xcb_atom_t name) {
    const auto reply = property(window, name);
    // Decoded as UTF-8 whatever the property type, so STRING and UTF8_STRING titles are read the
    // same way.
    if (!reply || reply->format != 8)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

QStringList atomNames(const std::vector<std::uint32_t>& atoms) {
    QStringList names;
    for (const std::uint32_t value : atoms)
        names << atomName(value);
    return names;
}

} // namespace

std::uint32_t x11Id(QWidget* window) {
    return static_cast<std::uint32_t>(window->winId());
}

X11Window readX11Window(QWidget* window) {
    const std::uint32_t id = x11Id(window);
    xcb_connection_t* c = connection();
    X11Window seen;
    Owned<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &std::free);
    // Only a viewable window counts as mapped, which also needs its ancestors mapped.
    seen.mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    seen.wmName = text(id, XCB_ATOM_WM_NAME);
    seen.netName = text(id, atom("_NET_WM_NAME"));
    const auto transient = words(id, XCB_ATOM_WM_TRANSIENT_FOR);
    seen.transientFor = transient.empty() ? 0 : transient.front();
    seen.types = atomNames(words(id, atom("_NET_WM_WINDOW_TYPE")));
    seen.states = atomNames(words(id, atom("_NET_WM_STATE")));
    seen.motifHints = words(id, atom("_MOTIF_WM_HINTS"));
    return seen;
}

std::uint32_t rootWindow() {
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

bool windowManagerRunning() {
    // Judged only by the root carrying _NET_SUPPORTING_WM_CHECK; the child window it names is not
    // checked.
    return !words(rootWindow(), atom("_NET_SUPPORTING_WM_CHECK")).empty();
}

QRect clientOnScreen(QWidget* window) {
    xcb_connection_t* c = connection();
    const std::uint32_t id = x11Id(window);
    Owned<xcb_get_geometry_reply_t> size(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    // After reparenting, the geometry reply's x and y are relative to the frame, so the origin
    // comes from translating (0,0) into root coordinates.
    Owned<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, rootWindow(), 0, 0),
                                        nullptr),
        &std::free);
    if (!size || !origin)
        return {};
    return {origin->dst_x, origin->dst_y, size->width, size->height};
}

QMargins frameExtents(QWidget* window) {
    const auto extents = words(x11Id(window), atom("_NET_FRAME_EXTENTS"));
    if (extents.size() != 4)
        return {};
    const auto at = [&](std::size_t i) { return static_cast<int>(extents[i]); };
    // Extents {1, 2, 30, 4} become QMargins(1, 30, 2, 4), since QMargins takes left, top, right,
    // bottom.
    return {at(0), at(2), at(1), at(3)}; // left, right, top, bottom on the wire
}

QRect frameOnScreen(QWidget* window) {
    // With no extents published, the margins are zero and the client rectangle is returned as it
    // is.
    return clientOnScreen(window).marginsAdded(frameExtents(window));
}

std::uint32_t activeX11Window() {
    const auto active = words(rootWindow(), atom("_NET_ACTIVE_WINDOW"));
    return active.empty() ? 0 : active.front();
}

std::vector<std::uint32_t> stackingOrder() {
    return words(rootWindow(), atom("_NET_CLIENT_LIST_STACKING"));
}

QStringList taskbarEntries() {
    QStringList titles;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Widgets without a native window are skipped, because readX11Window calls winId(), which
        // would create one.
        if (!window->internalWinId())
            continue;
        const X11Window seen = readX11Window(window);
        // The toolkit names the specific type first and a fallback after it; a taskbar takes
        // the first it knows, so a frameless normal window counts as normal.
        const bool normal =
            seen.types.isEmpty() || seen.types.contains("_NET_WM_WINDOW_TYPE_NORMAL");
        if (seen.mapped && normal && !seen.types.contains("_NET_WM_WINDOW_TYPE_DIALOG") &&
            seen.transientFor == 0 && !seen.states.contains("_NET_WM_STATE_SKIP_TASKBAR"))
            titles << seen.netName;
    }
    return titles;
}

} // namespace qf::test
