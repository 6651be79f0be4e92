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

    bool Active = true;
    bool AutoDetect = true;
    int DimLevel = 30;
    int GrayLevel = 10;
    int IconWidth = 24;
    QColor Color, IconBackColor, MenuBarColor, SeparatorColor;  // the button face
    QColor SelectColor, SelectBorderColor, CheckedColor;        // the highlight
    QColor SelectFontColor;                                     // the menu text
    QColor DisabledColor;                                       // the inactive caption
    QFont Font;
    bool DrawMenuBar = true, DrawSelect = true, UseSystemColors = true, UseDimColor = true,
         Gradient = true, FlatMenu = true;
    bool OverrideOwnerDraw = false;
    int XPControls = kAllControls;
    int XPContainers = kAllControls;
    bool DisableSubclassing = false;

    // Draws every control of the owner that the settings name in the flat
    // look; labels are left as they are.
    void Apply();

private:
    QString StyleSheet() const;

    QWidget *owner_;
    QStyle *flatStyle_ = nullptr;
};

}  // namespace brelvane::ui
