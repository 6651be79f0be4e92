// The window manager's frame around the main window, in device pixels, and
// the client width that gives the window a chosen outer width.
#pragma once

#include <QtGlobal>
#include <optional>

class QWidget;

namespace brelvane::ui {

// The frame's left and right borders together: as the window manager tells
// them in device pixels where it does, and as the toolkit gives them.
struct WindowFrame {
    std::optional<int> native;
    int toolkit = 0;
};

// The left and right borders of the frame that the window manager draws
// around `window`, in device pixels, as it announces them on X11
// (_NET_FRAME_EXTENTS); nothing on other platforms, before the window is
// framed, or when the program was built without the X11 client library.
std::optional<int> NativeFrameWidth(const QWidget &window);

// The client width, in device-independent pixels, whose device width plus a
// frame of `nativeFrameWidth` device pixels makes an outer width of
// `outerWidth` device-independent pixels at `scale` device pixels each: the
// narrowest one that reaches it, so that the window manager, which may round
// a client width down to its size increment, leaves the outer width right.
int ClientWidthForOuterWidth(int outerWidth, qreal scale, int nativeFrameWidth);

}  // namespace brelvane::ui
