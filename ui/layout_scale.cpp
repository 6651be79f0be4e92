/*
 * Derives one shrink factor from the tighter axis and applies it to single lengths.
 */
#include "layout_scale.h"

namespace brelvane::ui {

qreal LayoutScaleFor(const QSize &available, const QSize &outerSize) {
    // Keeps the divisions below from dividing by zero and the factor above zero.
    if (available.isEmpty() || outerSize.isEmpty()) return 1;
    const qreal widthScale = qreal(available.width()) / outerSize.width();
    const qreal heightScale = qreal(available.height()) / outerSize.height();
    return qMin(qreal(1), qMin(widthScale, heightScale));
}

int Scaled(int pixels, qreal scale) { return qRound(pixels * scale); }

}  // namespace brelvane::ui
