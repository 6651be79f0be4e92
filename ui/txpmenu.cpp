/*
 * Gives a window's child widgets a flat look by setting on each one a shared Fusion style and a
 * style sheet built from the current colours. Apply drives it: it refreshes the colours if asked,
 * sorts each descendant into a kind that is a single bit, tests that bit against the settings'
 * masks and has the sheet for that kind built. Settings are read at that moment, so a later change
 * shows only after another Apply.
 */
#include "txpmenu.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace brelvane::ui {
namespace {

// The colour `level` percent of the way from `color` to white.
QColor Dimmed(const QColor &color, int level) {
    // Level 0 keeps the channel and 100 gives 255; a channel of 0 at level 70 becomes 178, as the
    // division truncates.
    const auto towardsWhite = [level](int channel) {
        return channel + (255 - channel) * level / 100;
    };
    return QColor(towardsWhite(color.red()), towardsWhite(color.green()),
                  towardsWhite(color.blue()));
}

// The casts match subclasses too, so any scroll area counts as a memo. The result 0, as for a
// label, fails both masks in Apply.
int ControlKind(const QWidget *widget) {
    if (qobject_cast<const QLineEdit *>(widget)) return TXPMenu::xcEdit;
    if (qobject_cast<const QAbstractScrollArea *>(widget)) return TXPMenu::xcMemo;
    if (qobject_cast<const QPushButton *>(widget)) return TXPMenu::xcButton;
    if (qobject_cast<const QRadioButton *>(widget)) return TXPMenu::xcRadioButton;
    if (qobject_cast<const QGroupBox *>(widget)) return TXPMenu::xcGroupBox;
    return 0;
}

}  // namespace

TXPMenu::TXPMenu(QWidget *owner) : QObject(owner), owner_(owner) { TakeSystemColors(); }

// setStyle leaves ownership with the caller, so the style the widgets share is freed here.
TXPMenu::~TXPMenu() { delete flatStyle_; }

void TXPMenu::TakeSystemColors() {
    const QPalette &palette = owner_->palette();
    Color = palette.color(QPalette::Button);
    SelectColor = SelectBorderColor = palette.color(QPalette::Highlight);
    DisabledColor = palette.color(QPalette::Inactive, QPalette::Highlight);
}

// The rules of one kind of control. Each control gets its own sheet, so that
// nothing reaches a box or a dialog that the window opens.
QString TXPMenu::StyleSheet(int kind) const {
    const QString border = Color.darker(100 + 2 * DimLevel).name();
    const QString focus = SelectBorderColor.name();
    const QString disabled = DisabledColor.name();
    // With DimLevel 30 the hover shade lies 70 percent of the way to white and the pressed shade
    // 40, so pressing looks stronger than hovering.
    const QColor hover = UseDimColor ? Dimmed(SelectColor, 100 - DimLevel) : SelectColor;
    const QColor pressed = UseDimColor ? Dimmed(SelectColor, 100 - 2 * DimLevel) : SelectColor;
    switch (kind) {
        case xcEdit:
        case xcMemo:
            // Named by type, so that a memo's scroll bars keep their own look.
            return QStringLiteral(
                       "%1 { border: 1px solid %2; background: palette(base); }"
                       "%1:focus { border: 1px solid %3; }"
                       "%1:disabled { color: %4; }")
                .arg(QLatin1String(kind == xcEdit ? "QLineEdit" : "QAbstractScrollArea"), border,
                     focus, disabled);
        case xcButton: {
            QString sheet = QStringLiteral(
                                "QPushButton { border: 1px solid %1; background: %2; "
                                "padding: 0px; }"
                                "QPushButton:focus { border: 1px solid %3; }"
                                "QPushButton:disabled { color: %4; }")
                                .arg(border, Color.name(), focus, disabled);
            if (DrawSelect)
                sheet +=
                    QStringLiteral("QPushButton:hover { border: 1px solid %1; background: %2; }")
                        .arg(focus, hover.name());
            // The pressed rule must come after the hover rule: a button under the mouse matches
            // both, and the later one wins.
            return sheet +
                   QStringLiteral("QPushButton:pressed { background: %1; }").arg(pressed.name());
        }
        case xcGroupBox:
            return QStringLiteral(
                       "QGroupBox { border: 1px solid %1; margin-top: 6px; }"
                       "QGroupBox::title { subcontrol-origin: margin; left: 7px; "
                       "padding: 0px 1px; }"
                       "QGroupBox:disabled { color: %2; }")
                .arg(border, disabled);
        // Radio buttons end here: they get the style but an empty sheet.
        default:
            return QString();
    }
}

void TXPMenu::Apply() {
    if (!Active || !owner_) return;
    // Colours set by hand last only if UseSystemColors is false before this call.
    if (UseSystemColors) TakeSystemColors();
    if (!flatStyle_) flatStyle_ = QStyleFactory::create(QStringLiteral("Fusion"));
    for (QWidget *widget : owner_->findChildren<QWidget *>()) {
        const int kind = ControlKind(widget);
        // A group box is looked up in XPContainers alone; its bit in XPControls has no effect.
        const int themed = kind == xcGroupBox ? XPContainers & kind : XPControls & kind;
        // A skipped widget keeps whatever an earlier Apply gave it.
        if (!themed) continue;
        if (flatStyle_) widget->setStyle(flatStyle_);
        widget->setStyleSheet(StyleSheet(kind));
    }
}

}  // namespace brelvane::ui
