#include "tmemo.h"

#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "line_pitch.h"

namespace brelvane::ui {
namespace {

// The plain text layout with every line of `pitch` and its baseline at the
// same height, so that the marks above capitals stay inside their own line.
// The toolkit lays a line out at the top of its block, as high as the font's
// ascent and descent; each block is moved into place when it is measured,
// which the box does before it draws, hit-tests or scrolls to it.
class PitchedLayout : public QPlainTextDocumentLayout {
public:
    explicit PitchedLayout(QTextDocument *document) : QPlainTextDocumentLayout(document) {}

    void SetPitch(const LinePitch &pitch) {
        pitch_ = pitch;
        requestUpdate();
    }
    const LinePitch &Pitch() const { return pitch_; }

    QRectF blockBoundingRect(const QTextBlock &block) const override {
        QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
        QTextLayout *layout = block.layout();
        if (!block.isVisible() || !layout || layout->lineCount() == 0) return rect;
        qreal top = 0;
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextLine line = layout->lineAt(i);
            // A line of a taller fallback font keeps its own height.
            const bool taller = line.ascent() > pitch_.baseline;
            const qreal shift = taller ? 0 : pitch_.baseline - line.ascent();
            if (line.y() != top + shift) line.setPosition(QPointF(line.x(), top + shift));
            top += taller ? line.ascent() + line.descent() : pitch_.pitch;
        }
        const qreal margin = block.next().isValid() ? 0 : document()->documentMargin();
        rect.setHeight(top + margin);
        return rect;
    }

private:
    LinePitch pitch_;
};

}  // namespace

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent) {
    // The box takes its layout from the document it is given.
    auto *text = new QTextDocument(this);
    text->setDocumentLayout(new PitchedLayout(text));
    text->setDefaultFont(font());
    setDocument(text);
    MeasurePitch();
}

void TMemo::SetTextHeight(qreal textHeight) {
    textHeight_ = textHeight;
    MeasurePitch();
}

qreal TMemo::LineTop(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line);
    return blockBoundingGeometry(block).translated(contentOffset()).top();
}

qreal TMemo::Pitch() const {
    return static_cast<const PitchedLayout *>(document()->documentLayout())->Pitch().pitch;
}

void TMemo::MeasurePitch() {
    measuredRatio_ = devicePixelRatioF();
    static_cast<PitchedLayout *>(document()->documentLayout())
        ->SetPitch(MeasureLinePitch(font(), textHeight_, measuredRatio_));
}

QMimeData *TMemo::createMimeDataFromSelection() const {
    auto *mime = new QMimeData;
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    mime->setText(text);
    return mime;
}

void TMemo::changeEvent(QEvent *event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) MeasurePitch();
}

void TMemo::paintEvent(QPaintEvent *event) {
    if (!qFuzzyCompare(measuredRatio_, devicePixelRatioF())) MeasurePitch();
    QPlainTextEdit::paintEvent(event);
}

}  // namespace brelvane::ui
