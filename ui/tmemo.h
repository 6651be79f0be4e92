// The declarations box: a plain text box whose lines are spaced for a text
// height of the layout, and whose copy keeps every character it shows.
#pragma once

#include <QPlainTextEdit>

namespace brelvane::ui {

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget *parent = nullptr);

    // The text height that the line pitch is made for, in pixels at the
    // layout's scale.
    void SetTextHeight(qreal textHeight);
    // The top of the line `line` in the viewport and the distance between lines.
    qreal LineTop(int line) const;
    qreal Pitch() const;

protected:
    // The selection as it stands, non-breaking spaces included, which the
    // toolkit's own copy turns into plain spaces.
    QMimeData *createMimeDataFromSelection() const override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void MeasurePitch();

    qreal textHeight_ = 13;
    qreal measuredRatio_ = 0;
};

}  // namespace brelvane::ui
