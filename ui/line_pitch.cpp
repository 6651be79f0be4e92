#include "line_pitch.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <cmath>

namespace brelvane::ui {

LinePitch MeasureLinePitch(const QFont &font, qreal textHeight, qreal devicePixelRatio) {
    // The glyphs are drawn at the device's size, where hinting may make them
    // a pixel taller than at the font's own size.
    QFont deviceFont = font;
    if (font.pixelSize() > 0)
        deviceFont.setPixelSize(qMax(1, qRound(font.pixelSize() * devicePixelRatio)));
    else
        deviceFont.setPointSizeF(font.pointSizeF() * devicePixelRatio);
    const QFontMetricsF metrics(deviceFont);
    // The capitals whose marks reach highest above the baseline.
    const QRectF accents = metrics.tightBoundingRect(QStringLiteral(u"ÀÁÂÃÄÅÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜÑÝ"));
    const qreal accentHeight = qMax(metrics.ascent(), -accents.top());
    const qreal descent = metrics.descent();
    const auto toPixels = [devicePixelRatio](qreal devicePixels) {
        return std::ceil(devicePixels - 1e-6) / devicePixelRatio;
    };
    LinePitch line;
    // Whole device pixels, so that every line is drawn alike.
    line.pitch = toPixels(qMax(textHeight * devicePixelRatio, metrics.ascent() + descent));
    line.baseline = qMax(toPixels(accentHeight), line.pitch - toPixels(descent));
    return line;
}

}  // namespace brelvane::ui
