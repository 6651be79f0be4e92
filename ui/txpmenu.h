// The theming object of the main window: it gives the edit box, the memos,
// the buttons and the radio group a flat look drawn from its colours.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class QStyle;
class QWidget;

namespace brelvane::ui {

class TXPMenu : public QObject {
    Q_OBJECT
public:
    // The kinds of control and of container that the theming knows.
    enum XPControl { xcEdit = 1, xcMemo = 2, xcButton = 4, xcRadioButton = 8, xcGroupBox = 16 };
    static constexpr int kAllControls = xcEdit | xcMemo | xcButton | xcRadioButton | xcGroupBox;

    explicit TXPMenu(QWidget *owner);
    ~TXPMenu() override;

    // Only the settings that change the controls' look are here. The others
    // of the theming (the menu bar, menu icons, menu fonts and the colours of
    // menu items) would have nothing to draw: the window has no menu.

    // Apply does nothing while false.
    bool Active = true;
    int DimLevel = 30;              // how much darker the borders and lighter the hover shades are
    QColor Color;                   // the button face
    QColor SelectColor;             // the hover shade of the buttons
    QColor SelectBorderColor;       // the border of the focused or hovered control
    QColor DisabledColor;           // the text of a disabled control
    bool DrawSelect = true;         // the hover shade is drawn only while true
    bool UseSystemColors = true;    // Apply takes the colours above from the owner's palette
    bool UseDimColor = true;        // the hover and pressed shades are dimmed from SelectColor
    int XPControls = kAllControls;  // the kinds of control drawn flat
    int XPContainers = kAllControls;  // the kinds of container drawn flat

    // Draws every control of the owner that the settings name in the flat
    // look; labels are left as they are.
    void Apply();

private:
    void TakeSystemColors();
    QString StyleSheet(int kind) const;

    QWidget *owner_;
    QStyle *flatStyle_ = nullptr;
};

}  // namespace brelvane::ui
