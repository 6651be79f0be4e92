#include "tradiogroup.h"

#include <QRadioButton>

namespace brelvane::ui {
namespace {

constexpr int kItemLeft = 5;
constexpr int kItemsTop = 15;
constexpr int kItemHeight = 17;

}  // namespace

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent) {
    for (int i = 0; i < items.size(); ++i) buttons_.addButton(new QRadioButton(items[i], this), i);
}

int TRadioGroup::ItemIndex() const { return buttons_.checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
    if (QAbstractButton *button = buttons_.button(index)) {
        button->setChecked(true);
        return;
    }
    // No item selected: the group must allow an empty choice for a moment.
    buttons_.setExclusive(false);
    for (QAbstractButton *button : buttons_.buttons()) button->setChecked(false);
    buttons_.setExclusive(true);
}

QRadioButton *TRadioGroup::Item(int index) const {
    return static_cast<QRadioButton *>(buttons_.button(index));
}

// The items share the height below the caption evenly, one column.
void TRadioGroup::resizeEvent(QResizeEvent *event) {
    QGroupBox::resizeEvent(event);
    const QList<QAbstractButton *> items = buttons_.buttons();
    if (items.isEmpty()) return;
    const int slot = (height() - kItemsTop - 4) / static_cast<int>(items.size());
    for (int i = 0; i < items.size(); ++i)
        items[i]->setGeometry(kItemLeft, kItemsTop + i * slot + (slot - kItemHeight) / 2,
                              width() - kItemLeft - 1, kItemHeight);
}

}  // namespace brelvane::ui
