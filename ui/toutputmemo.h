// The read-only output box: a view over the run's output that draws only the
// lines in sight, so that a class of millions of lines shows at once.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>
#include <cstddef>
#include <string>

#include "line_pitch.h"
#include "output_lines.h"

class QMenu;
class QTextLayout;

namespace brelvane::ui {

// The user selects and copies its text with the mouse and the keyboard as in
// any read-only text box; the selection is drawn only while the box has the
// focus.
class TOutputMemo : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TOutputMemo(QWidget *parent = nullptr);

    // Shows `text`, taking it by a swap: `text` gets the text shown so far,
    // so that its memory serves again.
    void SwapText(std::u16string &text);
    // The text height that the line pitch is made for, in pixels at the
    // layout's scale.
    void SetTextHeight(qreal textHeight);
    void setPlainText(const QString &text);
    void clear();

    // The text as the box shows it, every line break an LF.
    QString toPlainText() const;
    QString selectedText() const;
    int blockCount() const;
    bool isReadOnly() const { return true; }
    // The top of line `line` in the viewport and the distance between lines.
    qreal LineTop(std::size_t line) const;
    qreal Pitch() const { return pitch_.pitch; }

    void selectAll();
    void copy() const;
    QMenu *createStandardContextMenu();

signals:
    void textChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QString CopyText(std::size_t from, std::size_t to) const;
    void TextReplaced();
    void MeasurePitch();
    void MeasureWidestLine();
    void UpdateScrollBars();
    std::size_t VisibleLines() const;
    // The line laid out as it is drawn, one line that never wraps.
    void LayOut(std::size_t line, QTextLayout &layout) const;
    std::size_t PositionAt(const QPoint &point) const;
    qreal XOf(std::size_t position) const;
    void MoveCursor(std::size_t position, bool keepAnchor);
    std::size_t PositionForKey(const QKeyEvent &event) const;
    std::size_t StepPosition(std::size_t position, bool forwards, bool words) const;
    void EnsureCursorVisible();
    void RestartBlink();

    OutputLines lines_;
    qreal textHeight_ = 13;
    LinePitch pitch_;
    qreal measuredRatio_ = 1;
    std::size_t anchor_ = 0;
    std::size_t cursor_ = 0;
    // Where Up and Down keep the cursor, across shorter lines.
    qreal wantedX_ = -1;
    int widestLine_ = 0;
    bool caretShown_ = false;
    bool selectingWords_ = false;
    // The word that a double click selected, which a drag extends.
    std::size_t wordAnchorStart_ = 0;
    std::size_t wordAnchorEnd_ = 0;
    QBasicTimer blink_;
};

}  // namespace brelvane::ui
