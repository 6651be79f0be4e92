/*
 * Reads the width of a window's side borders from the X server and turns a wanted outer width into
 * a client width. The two halves meet in the caller, which passes the measured frame to the
 * calculation. Without X11 support at build time the measurement is replaced by one that finds
 * nothing, while the calculation stays the same.
 */
#include "window_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <cmath>

#if defined(BRELVANE_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace brelvane::ui {

#if defined(BRELVANE_HAVE_XCB) && QT_CONFIG(xcb)
namespace {

// xcb's replies are malloc'ed and freed by the caller.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

}  // namespace

std::optional<int> NativeFrameWidth(const QWidget &window) {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // internalWinId gives 0 while no native window exists, where winId would create one.
    const WId id = window.isWindow() ? window.internalWinId() : 0;
    if (!x11 || !x11->connection() || id == 0) return std::nullopt;
    xcb_connection_t *connection = x11->connection();
    static const char kName[] = "_NET_FRAME_EXTENTS";
    // The 1 asks only for an existing atom, so a name nobody has registered gives none.
    const ReplyPointer<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::strlen(kName), kName), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) return std::nullopt;
    // Left, right, top and bottom, each a 32-bit cardinal.
    const ReplyPointer<xcb_get_property_reply_t> extents(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, static_cast<xcb_window_t>(id),
                                                atom->atom, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr));
    if (!extents || extents->type != XCB_ATOM_CARDINAL || extents->format != 32 ||
        xcb_get_property_value_length(extents.get()) < 4 * 4)
        return std::nullopt;
    std::uint32_t borders[4];
    std::memcpy(borders, xcb_get_property_value(extents.get()), sizeof borders);
    // A frame wider than any screen is no frame a window manager draws.
    constexpr std::uint32_t kWidestBorder = 1 << 14;
    // Checking each border before adding also keeps the sum within an int.
    if (borders[0] > kWidestBorder || borders[1] > kWidestBorder) return std::nullopt;
    return static_cast<int>(borders[0] + borders[1]);
}
#else
std::optional<int> NativeFrameWidth(const QWidget &) { return std::nullopt; }
#endif

// The frame must be narrower than the scaled outer width. For 328 at scale 1.5 with a frame of 10,
// the client needs 492 - 10 = 482 device pixels; the division rounds up to 322, but 321 already
// gives qRound(481.5) = 482 and 320 only 480, so the result is 321.
int ClientWidthForOuterWidth(int outerWidth, qreal scale, int nativeFrameWidth) {
    const int clientDeviceWidth = qRound(outerWidth * scale) - nativeFrameWidth;
    // The toolkit gives a client width of w the device width qRound(w * scale).
    const auto deviceWidth = [scale](int width) { return qRound(width * scale); };
    int width = static_cast<int>(std::ceil(clientDeviceWidth / scale));
    while (width > 1 && deviceWidth(width - 1) >= clientDeviceWidth) --width;
    while (deviceWidth(width) < clientDeviceWidth) ++width;
    return width;
}

}  // namespace brelvane::ui
