// A framed group of radio buttons in one column, with the index of the
// selected one.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

class QRadioButton;

namespace brelvane::ui {

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent);

    // The index of the selected item, or -1 when none is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton *Item(int index) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QButtonGroup buttons_;
};

}  // namespace brelvane::ui
