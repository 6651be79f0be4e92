#include "txpmenu.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace brelvane::ui {
namespace {

// The colour `level` percent of the way from `color` to white.
QColor Dimmed(const QColor &color, int level) {
    const auto towardsWhite = [level](int channel) {
        return channel + (255 - channel) * level / 100;
    };
    return QColor(towardsWhite(color.red()), towardsWhite(color.green()),
                  towardsWhite(color.blue()));
}

int ControlKind(const QWidget *widget) {
    if (qobject_cast<const QLineEdit *>(widget)) return TXPMenu::xcEdit;
    if (qobject_cast<const QPlainTextEdit *>(widget)) return TXPMenu::xcMemo;
    if (qobject_cast<const QPushButton *>(widget)) return TXPMenu::xcButton;
    if (qobject_cast<const QRadioButton *>(widget)) return TXPMenu::xcRadioButton;
    if (qobject_cast<const QGroupBox *>(widget)) return TXPMenu::xcGroupBox;
    return 0;
}

}  // namespace

TXPMenu::TXPMenu(QWidget *owner) : QObject(owner), owner_(owner) {
    const QPalette palette = owner->palette();
    Color = IconBackColor = MenuBarColor = SeparatorColor = palette.color(QPalette::Button);
    SelectColor = SelectBorderColor = CheckedColor = palette.color(QPalette::Highlight);
    SelectFontColor = palette.color(QPalette::WindowText);
    DisabledColor = palette.color(QPalette::Inactive, QPalette::Highlight);
    Font = owner->font();
}

TXPMenu::~TXPMenu() { delete flatStyle_; }

QString TXPMenu::StyleSheet() const {
    const QColor border = Color.darker(100 + 2 * DimLevel);
    const QColor hover = UseDimColor ? Dimmed(SelectColor, 100 - DimLevel) : SelectColor;
    const QColor pressed = UseDimColor ? Dimmed(SelectColor, 100 - 2 * DimLevel) : SelectColor;
    return QStringLiteral(
               "QLineEdit, QPlainTextEdit { border: 1px solid %1; background: palette(base); }"
               "QLineEdit:focus, QPlainTextEdit:focus { border: 1px solid %2; }"
               "QPushButton { border: 1px solid %1; background: %3; padding: 0px; }"
               "QPushButton:hover { border: 1px solid %2; background: %4; }"
               "QPushButton:pressed { background: %5; }"
               "QPushButton:focus { border: 1px solid %2; }"
               "QGroupBox { border: 1px solid %1; margin-top: 6px; }"
               "QGroupBox::title { subcontrol-origin: margin; left: 7px; padding: 0px 1px; }")
        .arg(border.name(), SelectBorderColor.name(), Color.name(), hover.name(), pressed.name());
}

void TXPMenu::Apply() {
    if (!Active || !owner_) return;
    if (!flatStyle_) flatStyle_ = QStyleFactory::create(QStringLiteral("Fusion"));
    for (QWidget *widget : owner_->findChildren<QWidget *>()) {
        const int kind = ControlKind(widget);
        const int themed = kind == xcGroupBox ? XPContainers & kind : XPControls & kind;
        if (themed && flatStyle_) widget->setStyle(flatStyle_);
    }
    // One sheet on the window reaches every control its rules name; labels
    // are named by none.
    owner_->setStyleSheet(StyleSheet());
}

}  // namespace brelvane::ui
