/*
 * Draws read-only text from the line index in lines_, laying out single lines as they are needed,
 * and does its own caret, selection, scrolling and copying. Positions are offsets into the whole
 * text, and the selection is the span between anchor_ and cursor_, whichever comes first. The
 * vertical scroll bar counts lines, the horizontal one pixels. Mouse and key handlers turn their
 * input into a position for MoveCursor, which scrolls to it, restarts the blinking and repaints.
 * New text or a new font must be measured before UpdateScrollBars, which works from pitch_ and
 * widestLine_.
 */
#include "toutputmemo.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "memo_text.h"
#include "output_mime_data.h"

namespace brelvane::ui {
namespace {

// The space between the frame and the text, as in the declarations box.
constexpr int kMargin = 4;
// Lines longer than this are measured from their length instead of being
// laid out whole just to size the horizontal scroll bar.
constexpr std::size_t kMeasuredLineLength = 4096;

// The tab makes the menu show the shortcut in its own column; the text stays empty where the
// platform hides shortcuts in context menus.
QString ShortcutText(QKeySequence::StandardKey key) {
    if (!QGuiApplication::styleHints()->showShortcutsInContextMenus()) return QString();
    return QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

}  // namespace

TOutputMemo::TOutputMemo(QWidget *parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
    // The pitch comes first, because TextReplaced sizes the scroll bars and VisibleLines divides
    // by it.
    MeasurePitch();
    TextReplaced();
}

// Widths do not depend on the text height, so widestLine_ stays valid and only the number of lines
// that fit is worked out again.
void TOutputMemo::SetTextHeight(qreal textHeight) {
    textHeight_ = textHeight;
    MeasurePitch();
    UpdateScrollBars();
    viewport()->update();
}

void TOutputMemo::SwapText(std::u16string &text) {
    lines_.Swap(text);
    TextReplaced();
}

// The previous text ends up in the local string and is freed on return; SwapText is the way to
// keep its memory.
void TOutputMemo::setPlainText(const QString &text) {
    std::u16string taken = ToU16String(text);
    SwapText(taken);
}

void TOutputMemo::clear() { setPlainText(QString()); }

QString TOutputMemo::toPlainText() const { return CopyText(0, lines_.Text().size()); }

QString TOutputMemo::selectedText() const {
    return CopyText(std::min(anchor_, cursor_), std::max(anchor_, cursor_));
}

QString TOutputMemo::CopyText(std::size_t from, std::size_t to) const {
    return CopyOutputText(lines_, from, to);
}

int TOutputMemo::blockCount() const { return static_cast<int>(lines_.Count()); }

qreal TOutputMemo::LineTop(std::size_t line) const {
    const qreal first = verticalScrollBar()->value();
    return kMargin + (static_cast<qreal>(line) - first) * pitch_.pitch;
}

// The old positions mean nothing in the new text, so they are reset before anything reads them.
// The width is measured before the scroll bars, whose horizontal range is made from it.
void TOutputMemo::TextReplaced() {
    anchor_ = cursor_ = 0;
    wantedX_ = -1;
    MeasureWidestLine();
    UpdateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    emit textChanged();
}

// The painting widens the scroll range further when a line drawn is wider.
void TOutputMemo::MeasureWidestLine() {
    // In a proportional font the line reported as longest need not be the widest, so the result is
    // a first estimate. A line of 5000 characters averaging 7 pixels counts as 35000 without being
    // laid out.
    const std::u16string_view longest = lines_.Line(lines_.LongestLine());
    const QFontMetricsF metrics(font());
    widestLine_ = longest.size() > kMeasuredLineLength
                      ? qCeil(metrics.averageCharWidth() * static_cast<qreal>(longest.size()))
                      : qCeil(metrics.horizontalAdvance(ToQString(longest)));
}

// The ratio is remembered so that paintEvent notices when the box has moved to a screen of another
// scale.
void TOutputMemo::MeasurePitch() {
    pitch_ = MeasureLinePitch(font(), textHeight_, devicePixelRatioF());
    measuredRatio_ = devicePixelRatioF();
}

// Counts whole lines below the top margin: a viewport 200 pixels high with a pitch of 13 gives 196
// / 13, so 15. A count of 0 is raised to 1, which keeps paging and scrolling to the cursor moving.
std::size_t TOutputMemo::VisibleLines() const {
    const qreal room = viewport()->height() - kMargin;
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(room / pitch_.pitch)));
}

void TOutputMemo::UpdateScrollBars() {
    const std::size_t visible = VisibleLines();
    const std::size_t count = lines_.Count();
    QScrollBar *vertical = verticalScrollBar();
    // The highest value puts the last line at the bottom rather than at the top: 100 lines with 15
    // visible give the range 0 to 85.
    vertical->setRange(0, count > visible ? static_cast<int>(count - visible) : 0);
    vertical->setPageStep(static_cast<int>(visible));
    QScrollBar *horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    // A margin is added on both sides: a widest line of 500 pixels in a viewport of 300 gives 500
    // + 8 - 300 = 208.
    horizontal->setRange(0, std::max(0, widestLine_ + 2 * kMargin - width));
    horizontal->setPageStep(width);
    horizontal->setSingleStep(std::max(1, QFontMetrics(font()).averageCharWidth() * 2));
}

// Only this line's text goes into the layout, so its cursor positions are columns, and callers add
// or subtract lines_.Start(line). They read lineAt(0), hence the single line created even for
// empty text. The cache keeps the shaped glyphs after endLayout for the drawing or hit test that
// follows.
void TOutputMemo::LayOut(std::size_t line, QTextLayout &layout) const {
    layout.setText(ToQString(lines_.Line(line)));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (textLine.isValid()) textLine.setPosition(QPointF(0, 0));
    layout.endLayout();
}

void TOutputMemo::paintEvent(QPaintEvent *event) {
    if (!qFuzzyCompare(measuredRatio_, devicePixelRatioF())) MeasurePitch();
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    const std::size_t first = static_cast<std::size_t>(verticalScrollBar()->value());
    // Two lines beyond the whole ones cover a line cut off at the bottom edge; the loop stops
    // earlier once a line starts below the exposed area.
    const std::size_t last = std::min(lines_.Count(), first + VisibleLines() + 2);
    const qreal left = kMargin - horizontalScrollBar()->value();
    const std::size_t selectionStart = std::min(anchor_, cursor_);
    const std::size_t selectionEnd = std::max(anchor_, cursor_);
    // The selection shows only while the box has the focus, as in the other boxes.
    const bool showSelection = hasFocus() && selectionStart != selectionEnd;
    const QPalette &colours = palette();
    painter.setPen(colours.color(QPalette::Active, QPalette::Text));
    int widest = widestLine_;
    for (std::size_t line = first; line < last; ++line) {
        const qreal top = LineTop(line);
        if (top > exposed.bottom() + 1) break;
        // A line is skipped only when it ends more than one pitch above the exposed area, which
        // leaves room for glyphs that reach out of their line.
        if (top + pitch_.pitch < exposed.top() - pitch_.pitch) continue;
        QTextLayout layout;
        LayOut(line, layout);
        const QTextLine textLine = layout.lineAt(0);
        const std::size_t start = lines_.Start(line);
        const std::size_t end = lines_.End(line);
        QList<QTextLayout::FormatRange> selections;
        // The selection is clipped to the line and turned into columns. For a line from 100 to
        // 110, a selection from 95 to 105 gives start 0 and length 5. One that ends exactly at the
        // line's start marks nothing there.
        if (showSelection && selectionStart <= end && selectionEnd > start) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(std::max(selectionStart, start) - start);
            range.length = static_cast<int>(std::min(selectionEnd, end) - start) - range.start;
            range.format.setBackground(colours.brush(QPalette::Active, QPalette::Highlight));
            range.format.setForeground(colours.brush(QPalette::Active, QPalette::HighlightedText));
            selections.push_back(range);
        }
        // Every line keeps its baseline at the same height, whatever font drew it.
        const QPointF origin(left, top + pitch_.baseline - textLine.ascent());
        layout.draw(&painter, origin, selections);
        if (hasFocus() && caretShown_ && lines_.LineOf(cursor_) == line)
            layout.drawCursor(&painter, origin, static_cast<int>(cursor_ - start), 1);
        widest = std::max(widest, qCeil(textLine.naturalTextWidth()));
    }
    // Only drawn lines are measured exactly, so the range grows as wider lines come into sight. It
    // never shrinks here, so repainting the same lines does not change it again.
    if (widest > widestLine_) {
        widestLine_ = widest;
        UpdateScrollBars();
    }
}

void TOutputMemo::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// The vertical distance is in lines, not pixels, so the viewport is repainted instead of having
// its pixels shifted.
void TOutputMemo::scrollContentsBy(int, int) { viewport()->update(); }

std::size_t TOutputMemo::PositionAt(const QPoint &point) const {
    const qreal row = std::floor((point.y() - kMargin) / pitch_.pitch);
    const qreal line = std::clamp(verticalScrollBar()->value() + row, qreal(0),
                                  static_cast<qreal>(lines_.Count() - 1));
    const std::size_t index = static_cast<std::size_t>(line);
    QTextLayout layout;
    LayOut(index, layout);
    const qreal x = point.x() - kMargin + horizontalScrollBar()->value();
    return lines_.Start(index) + static_cast<std::size_t>(layout.lineAt(0).xToCursor(x));
}

// The result is measured from the start of the line, without the margin or the horizontal
// scrolling.
qreal TOutputMemo::XOf(std::size_t position) const {
    const std::size_t line = lines_.LineOf(position);
    QTextLayout layout;
    LayOut(line, layout);
    return layout.lineAt(0).cursorToX(static_cast<int>(position - lines_.Start(line)));
}

// Keeping the anchor extends the selection; otherwise it collapses to the cursor. wantedX_ is left
// alone, so each caller decides whether the column for Up and Down survives.
void TOutputMemo::MoveCursor(std::size_t position, bool keepAnchor) {
    cursor_ = position;
    if (!keepAnchor) anchor_ = position;
    EnsureCursorVisible();
    RestartBlink();
    viewport()->update();
}

void TOutputMemo::EnsureCursorVisible() {
    const std::size_t line = lines_.LineOf(cursor_);
    QScrollBar *vertical = verticalScrollBar();
    const std::size_t first = static_cast<std::size_t>(vertical->value());
    const std::size_t visible = VisibleLines();
    if (line < first)
        vertical->setValue(static_cast<int>(line));
    else if (line >= first + visible)
        vertical->setValue(static_cast<int>(line - visible + 1));
    QScrollBar *horizontal = horizontalScrollBar();
    const int x = qRound(XOf(cursor_));
    const int width = viewport()->width() - 2 * kMargin;
    if (x < horizontal->value())
        horizontal->setValue(x);
    else if (x > horizontal->value() + width)
        horizontal->setValue(x - width);
}

std::size_t TOutputMemo::StepPosition(std::size_t position, bool forwards, bool words) const {
    const std::size_t line = lines_.LineOf(position);
    const std::size_t start = lines_.Start(line);
    const std::size_t end = lines_.End(line);
    // At either end of a line the step crosses the whole line break at once, so the cursor does
    // not stop inside it. This holds for word steps too, and at the ends of the text the position
    // stays.
    if (forwards && position >= end)
        return line + 1 < lines_.Count() ? lines_.Start(line + 1) : position;
    if (!forwards && position <= start) return line > 0 ? lines_.End(line - 1) : position;
    QTextLayout layout;
    LayOut(line, layout);
    const int column = static_cast<int>(position - start);
    const QTextLayout::CursorMode mode =
        words ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
    // The layout picks the next valid cursor position, so a character made of two code units is
    // not split.
    const int next = forwards ? layout.nextCursorPosition(column, mode)
                              : layout.previousCursorPosition(column, mode);
    return start + static_cast<std::size_t>(next);
}

// The position that a moving key leads to, or the cursor itself for any other key.
std::size_t TOutputMemo::PositionForKey(const QKeyEvent &event) const {
    const bool control = event.modifiers() & Qt::ControlModifier;
    const std::size_t line = lines_.LineOf(cursor_);
    const std::size_t count = lines_.Count();
    const auto toLine = [this](std::size_t target, qreal x) {
        QTextLayout layout;
        LayOut(target, layout);
        return lines_.Start(target) + static_cast<std::size_t>(layout.lineAt(0).xToCursor(x));
    };
    // A column kept from an earlier Up or Down wins over the cursor's own, which may lie on a
    // shorter line.
    const qreal x = wantedX_ >= 0 ? wantedX_ : XOf(cursor_);
    const std::size_t page = VisibleLines();
    switch (event.key()) {
        case Qt::Key_Left:
            return StepPosition(cursor_, false, control);
        case Qt::Key_Right:
            return StepPosition(cursor_, true, control);
        case Qt::Key_Up:
            return line > 0 ? toLine(line - 1, x) : lines_.Start(0);
        case Qt::Key_Down:
            return line + 1 < count ? toLine(line + 1, x) : lines_.End(line);
        case Qt::Key_PageUp:
            return toLine(line > page ? line - page : 0, x);
        case Qt::Key_PageDown:
            return toLine(std::min(count - 1, line + page), x);
        case Qt::Key_Home:
            return control ? 0 : lines_.Start(line);
        case Qt::Key_End:
            return control ? lines_.Text().size() : lines_.End(line);
        default:
            return cursor_;
    }
}

bool TOutputMemo::event(QEvent *event) {
    // The box's own keys go to it before any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        // An accepted override comes back as an ordinary key press, and keyPressEvent then does
        // the copying or selecting.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TOutputMemo::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // Shift, Control and the keypad flag are allowed with moving keys; anything left, such as Alt,
    // makes the box ignore the key.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier | Qt::ControlModifier);
    const std::size_t position = PositionForKey(*event);
    // A moving key counts as handled even if the cursor cannot move, as with Left at the start of
    // the text, so it is not passed on to the parent.
    const bool moving = position != cursor_ || event->key() == Qt::Key_Home ||
                        event->key() == Qt::Key_End || event->key() == Qt::Key_Left ||
                        event->key() == Qt::Key_Right || event->key() == Qt::Key_Up ||
                        event->key() == Qt::Key_Down || event->key() == Qt::Key_PageUp ||
                        event->key() == Qt::Key_PageDown;
    if (!moving || modifiers != Qt::NoModifier) {
        event->ignore();
        return;
    }
    const bool vertical = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                          event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    const qreal keptX = vertical ? (wantedX_ >= 0 ? wantedX_ : XOf(cursor_)) : -1;
    MoveCursor(position, event->modifiers() & Qt::ShiftModifier);
    wantedX_ = keptX;
}

void TOutputMemo::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return;
    selectingWords_ = false;
    wantedX_ = -1;
    MoveCursor(PositionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void TOutputMemo::mouseMoveEvent(QMouseEvent *event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const std::size_t position = PositionAt(event->position().toPoint());
    if (!selectingWords_) {
        MoveCursor(position, true);
        return;
    }
    // A drag after a double click goes on by whole words.
    const std::size_t line = lines_.LineOf(position);
    const QString text = ToQString(lines_.Line(line));
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    const qsizetype column = static_cast<qsizetype>(position - lines_.Start(line));
    words.setPosition(column);
    // The anchor changes ends so that the first word stays selected. In "one two three" with "two"
    // at 4 to 7, dragging to 10 selects 4 to 13, and dragging to 1 selects 0 to 7.
    if (position >= wordAnchorEnd_) {
        if (!words.isAtBoundary()) words.toNextBoundary();
        anchor_ = wordAnchorStart_;
    } else {
        if (!words.isAtBoundary()) words.toPreviousBoundary();
        anchor_ = wordAnchorEnd_;
    }
    // The finder reports -1 when it has no boundary left, and the pointer's own column is used
    // then.
    const qsizetype boundary = words.position() < 0 ? column : words.position();
    MoveCursor(lines_.Start(line) + static_cast<std::size_t>(boundary), true);
}

void TOutputMemo::mouseReleaseEvent(QMouseEvent *event) {
    // A click that selects nothing leaves the X11 selection as it was.
    if (event->button() != Qt::LeftButton || anchor_ == cursor_) return;
    // X11's selection: what the middle button pastes.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection()) clipboard->setText(selectedText(), QClipboard::Selection);
}

void TOutputMemo::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) return;
    const std::size_t position = PositionAt(event->position().toPoint());
    const std::size_t line = lines_.LineOf(position);
    const std::size_t start = lines_.Start(line);
    const QString text = ToQString(lines_.Line(line));
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(static_cast<qsizetype>(position - start));
    qsizetype from = words.isAtBoundary() ? words.position() : words.toPreviousBoundary();
    // The search backwards moved the finder, so it is set again before looking forwards. At column
    // 5 of "one two" this gives 4 and 7.
    words.setPosition(static_cast<qsizetype>(position - start));
    qsizetype to = words.toNextBoundary();
    if (from < 0) from = 0;
    if (to < 0) to = text.size();
    wordAnchorStart_ = start + static_cast<std::size_t>(from);
    wordAnchorEnd_ = start + static_cast<std::size_t>(to);
    anchor_ = wordAnchorStart_;
    MoveCursor(wordAnchorEnd_, true);
    selectingWords_ = true;
}

// The cursor is set without MoveCursor, so the view stays where it is instead of jumping to the
// end.
void TOutputMemo::selectAll() {
    anchor_ = 0;
    cursor_ = lines_.Text().size();
    RestartBlink();
    viewport()->update();
}

void TOutputMemo::copy() const {
    if (anchor_ == cursor_) return;
    // The clipboard takes ownership of the data object.
    QGuiApplication::clipboard()->setMimeData(
        new OutputMimeData(lines_, std::min(anchor_, cursor_), std::max(anchor_, cursor_)));
}

QMenu *TOutputMemo::createStandardContextMenu() {
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    // The toolkit's own texts, which its translation gives in French.
    QAction *copyAction =
        menu->addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy") +
                            ShortcutText(QKeySequence::Copy),
                        this, &TOutputMemo::copy);
    // The state is read once, while the menu is built, so a menu must be made anew for each
    // showing.
    copyAction->setEnabled(anchor_ != cursor_);
    menu->addSeparator();
    QAction *selectAllAction =
        menu->addAction(QCoreApplication::translate("QWidgetTextControl", "Select All") +
                            ShortcutText(QKeySequence::SelectAll),
                        this, &TOutputMemo::selectAll);
    selectAllAction->setEnabled(!lines_.Text().empty());
    return menu;
}

void TOutputMemo::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = createStandardContextMenu();
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TOutputMemo::focusInEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusInEvent(event);
    RestartBlink();
    viewport()->update();
}

void TOutputMemo::focusOutEvent(QFocusEvent *event) {
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    caretShown_ = false;
    viewport()->update();
}

// The caret shows at once after each move and the interval starts afresh. The flash time covers on
// and off together, so 1000 ms toggles every 500; zero or less gives a steady caret.
void TOutputMemo::RestartBlink() {
    caretShown_ = true;
    const int flashTime = QApplication::cursorFlashTime();
    if (hasFocus() && flashTime > 0)
        blink_.start(flashTime / 2, this);
    else
        blink_.stop();
}

void TOutputMemo::timerEvent(QTimerEvent *event) {
    if (event->timerId() != blink_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    caretShown_ = !caretShown_;
    viewport()->update();
}

void TOutputMemo::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Both the pitch and the widest line depend on the font, and the scroll bars on both.
        MeasurePitch();
        MeasureWidestLine();
        UpdateScrollBars();
        viewport()->update();
    }
}

}  // namespace brelvane::ui
