/*
 * Feeds pointer and key input through the XTest extension on Qt's own X connection, aimed at the
 * first screen's root window. After sending its events, each public call makes a GetInputFocus
 * round trip, so it returns only once the server has processed them. Keys are given as keysyms and
 * turned into keycodes by scanning the server's keyboard mapping.
 */
#include "x11/FakeInput.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace qf::test {

namespace {

xcb_connection_t* connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t root() {
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

void send(std::uint8_t type, std::uint8_t detail, QPoint at = {}) {
    xcb_test_fake_input(connection(), type, detail, XCB_CURRENT_TIME, root(),
                        static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()), 0);
}

// A round trip: the server has handled every request sent before it.
void sync() {
    std::free(xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr));
}

xcb_keycode_t keycodeOf(std::uint32_t keysym) {
    xcb_connection_t* c = connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    // Keycodes run from min_keycode to max_keycode inclusive. For example, 8 to 255 gives 248
    // codes, all requested in one mapping.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr),
        &std::free);
    if (!mapping)
        throw std::runtime_error("no keyboard mapping");
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    // Only the first keysym of each code is compared, so a keysym reachable only with a modifier
    // is not found, and the call throws.
    for (int code = 0; code < count; ++code)
        if (syms[code * perCode] == keysym)
            return static_cast<xcb_keycode_t>(setup->min_keycode + code);
    throw std::runtime_error("no key types keysym " + std::to_string(keysym));
}

} // namespace

void fakeMoveTo(QPoint global) {
    send(XCB_MOTION_NOTIFY, 0, global);
    sync();
}

void fakeButton(bool down) {
    // Detail 1 is the first button, and it is pressed wherever the last move left the pointer.
    send(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1);
    sync();
}

void fakeClick(QPoint global) {
    fakeMoveTo(global);
    fakeButton(true);
    fakeButton(false);
}

void fakeKey(std::uint32_t keysym) {
    const xcb_keycode_t code = keycodeOf(keysym);
    send(XCB_KEY_PRESS, code);
    send(XCB_KEY_RELEASE, code);
    sync();
}

} // namespace qf::test
