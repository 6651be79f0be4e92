// The main window: class name, declarations, style, the generate button, the
// read-only output and the narrow/wide toggle.
#pragma once

#include <QWidget>
#include <cstddef>
#include <optional>

#include "brelvane/brelvane.h"
#include "window_frame.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace brelvane::ui {

class TMemo;
class TOutputMemo;
class TRadioGroup;
class TXPMenu;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    QLabel *Label1;
    QLineEdit *Edit1;
    TXPMenu *XPMenu1;
    TMemo *Memo1;
    QLabel *Label2;
    QPushButton *Button1;
    TOutputMemo *Memo2;
    TRadioGroup *RadioGroup1;
    QPushButton *Button2;

    // Called for each character typed into the class-name box before the box
    // receives it; setting `Key` to 0 discards the character.
    void Edit1KeyPress(QObject *Sender, char16_t &Key);
    // Runs one generation from the boxes as they stand.
    void Button1Click(QObject *Sender);
    // Switches between the narrow and the wide layout.
    void Button2Click(QObject *Sender);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void PlaceControls();
    void PlaceButton2();
    // Shows the cleaned declarations and the output as the run left them;
    // the declarations box is rewritten only where the clean-up changed it.
    void ShowRun(GenerationRun &run, const std::u16string &typedDeclarations, bool failed);
    void SelectMemberLine(std::size_t memberLine);

    WindowFrame ReadFrame() const;

    // The generator's buffers, kept from run to run so that their memory is reused.
    GenerationRun run_;
    // Below 1 on a screen too small for the layout.
    qreal layoutScale_ = 1;
    std::optional<WindowFrame> normalFrame_;
};

// The main window, set while it exists.
extern TForm1 *Form1;

}  // namespace brelvane::ui
