// The scale of the window's layout on a screen too small for it.
#pragma once

#include <QSize>
#include <QtGlobal>

namespace brelvane::ui {

// The factor, at most 1, by which every length of the layout shrinks so that
// a window of `outerSize` (its widest state, frame included) fits the
// `available` area of its screen, both in device-independent pixels; the
// layout keeps its proportions.
qreal LayoutScaleFor(const QSize &available, const QSize &outerSize);

// A length of the layout at `scale`, rounded to the nearest pixel.
int Scaled(int pixels, qreal scale);

}  // namespace brelvane::ui
