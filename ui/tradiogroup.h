// A framed group of radio buttons in one column, with the index of the
// selected one.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class QRadioButton;

namespace brelvane::ui {

// As radio groups do, the group is one stop of the tab order, on its
// selected item (the first one while none is selected), and the arrow keys
// move to the previous or next item, wrapping round, and select it.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent);

    // The index of the selected item, or -1 when none is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton *Item(int index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void MakeSelectedItemTheTabStop();

    QButtonGroup buttons_;
};

}  // namespace brelvane::ui
