/*
 * Shows a captioned column of radio buttons that acts as one stop in the tab order, with the arrow
 * keys moving the choice. Each button's id in buttons_ is its item index, which the lookups and
 * the arrow arithmetic rely on. Every toggle moves the tab stop to the checked item, and the event
 * filter on each button takes the arrow keys before the button does.
 */
#include "tradiogroup.h"

#include <QKeyEvent>
#include <QRadioButton>

namespace brelvane::ui {
namespace {

constexpr int kItemLeft = 5;
constexpr int kItemsTop = 15;
constexpr int kItemHeight = 17;

// -1 for the keys that go back, 1 for those that go on, 0 for the others.
int ArrowStep(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            return -1;
        case Qt::Key_Down:
        case Qt::Key_Right:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

TRadioGroup::TRadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent) {
    for (int i = 0; i < items.size(); ++i) {
        auto *item = new QRadioButton(items[i], this);
        item->installEventFilter(this);
        buttons_.addButton(item, i);
    }
    connect(&buttons_, &QButtonGroup::idToggled, this, [this] { MakeSelectedItemTheTabStop(); });
    // Nothing is checked yet and so no toggle has come; this makes the first item the tab stop.
    MakeSelectedItemTheTabStop();
}

// Gives -1 while no item is checked.
int TRadioGroup::ItemIndex() const { return buttons_.checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
    if (QAbstractButton *button = buttons_.button(index)) {
        button->setChecked(true);
        return;
    }
    // No item selected: the group must allow an empty choice for a moment.
    buttons_.setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, hence the switch around this loop.
    for (QAbstractButton *button : buttons_.buttons()) button->setChecked(false);
    buttons_.setExclusive(true);
    MakeSelectedItemTheTabStop();
}

QRadioButton *TRadioGroup::Item(int index) const {
    return static_cast<QRadioButton *>(buttons_.button(index));
}

// The other items still take the focus from a click.
void TRadioGroup::MakeSelectedItemTheTabStop() {
    const QList<QAbstractButton *> items = buttons_.buttons();
    QAbstractButton *tabStop = buttons_.checkedButton();
    if (!tabStop && !items.isEmpty()) tabStop = items.front();
    for (QAbstractButton *item : items)
        item->setFocusPolicy(item == tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

bool TRadioGroup::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress) return QGroupBox::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int step = ArrowStep(key->key());
    const int from = buttons_.id(qobject_cast<QAbstractButton *>(watched));
    const int count = static_cast<int>(buttons_.buttons().size());
    // Keypad arrows carry their own flag and are let through; an arrow with any other modifier
    // goes on to the button.
    if (step == 0 || from < 0 || count == 0 ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QGroupBox::eventFilter(watched, event);
    // Adding count keeps the sum from going negative: of three items, Up from 0 gives (0 - 1 + 3)
    // % 3 = 2, and Down from 2 gives 0.
    QAbstractButton *next = buttons_.button((from + step + count) % count);
    next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    // A click, unlike setChecked, also sends the clicked signal, as the mouse would.
    next->click();
    return true;
}

// The items share the height below the caption evenly, one column.
void TRadioGroup::resizeEvent(QResizeEvent *event) {
    QGroupBox::resizeEvent(event);
    const QList<QAbstractButton *> items = buttons_.buttons();
    if (items.isEmpty()) return;
    // With a height of 100 and three items a slot is 81 / 3 = 27, and the second item's top is 15
    // + 27 + 5 = 47.
    const int slot = (height() - kItemsTop - 4) / static_cast<int>(items.size());
    for (int i = 0; i < items.size(); ++i)
        items[i]->setGeometry(kItemLeft, kItemsTop + i * slot + (slot - kItemHeight) / 2,
                              width() - kItemLeft - 1, kItemHeight);
}

}  // namespace brelvane::ui
