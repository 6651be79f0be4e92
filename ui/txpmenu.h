// The theming object of the main window: it gives the edit box, the memos,
// the buttons and the radio group a flat look drawn from its colours.
#pragma once

#include <QColor>
#include <QFont>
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

    // Apply does nothing while false.
    bool Active = true;
    bool AutoDetect = true;  // no effect: the window creates every control before Apply
    int DimLevel = 30;       // how much darker the borders and lighter the hover shades are
    int GrayLevel = 10;      // no effect: it greys menu icons, and there is no menu
    int IconWidth = 24;      // no effect: the width of menu icons
    QColor Color;            // the button face
    QColor IconBackColor, MenuBarColor, SeparatorColor;  // no effect: parts of menus
    QColor SelectColor;                                  // the hover shade of the buttons
    QColor SelectBorderColor;         // the border of the focused or hovered control
    QColor CheckedColor;              // no effect: checked menu items
    QColor SelectFontColor;           // no effect: the text of a selected menu item
    QColor DisabledColor;             // the text of a disabled control
    QFont Font;                       // no effect: the menu font; the controls use the window's
    bool DrawMenuBar = true;          // no effect: there is no menu bar
    bool DrawSelect = true;           // the hover shade is drawn only while true
    bool UseSystemColors = true;      // Apply takes the colours above from the owner's palette
    bool UseDimColor = true;          // the hover and pressed shades are dimmed from SelectColor
    bool Gradient = true;             // no effect: it shades menu icon backgrounds
    bool FlatMenu = true;             // no effect: there is no menu
    bool OverrideOwnerDraw = false;   // no effect: no control draws itself here
    int XPControls = kAllControls;    // the kinds of control drawn flat
    int XPContainers = kAllControls;  // the kinds of container drawn flat
    bool DisableSubclassing = false;  // no effect: the controls are styled, not subclassed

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
