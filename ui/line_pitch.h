// The distance between the lines of a text box and the place of the
// baseline in each line.
#pragma once

#include <QtGlobal>

class QFont;

namespace brelvane::ui {

struct LinePitch {
    qreal pitch = 0;     // from the top of one line to the top of the next
    qreal baseline = 0;  // from the top of a line to its baseline
};

// The pitch of lines laid out for a text height of `textHeight` (13 at 96
// pixels per inch), or taller when the font needs more: every accented
// capital and every descender of `font` fits inside its own line when it is
// drawn at `devicePixelRatio` device pixels a pixel.
LinePitch MeasureLinePitch(const QFont &font, qreal textHeight, qreal devicePixelRatio);

}  // namespace brelvane::ui
