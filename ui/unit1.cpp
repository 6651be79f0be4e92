#include "unit1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <climits>
#include <exception>
#include <initializer_list>
#include <optional>

#include "interface_font.h"
#include "layout_scale.h"
#include "memo_text.h"
#include "tapplication.h"
#include "tmemo.h"
#include "toutputmemo.h"
#include "tradiogroup.h"
#include "txpmenu.h"
#include "window_frame.h"

namespace brelvane::ui {

TForm1 *Form1 = nullptr;

namespace {

struct Place {
    int left, top, width, height;
};

// The layout at 96 pixels per inch, in the window's client area.
constexpr int kClientWidth = 320;
constexpr int kClientHeight = 547;
constexpr Place kLabel1{8, 8, 89, 17};
constexpr Place kLabel2{8, 40, 73, 17};
constexpr Place kEdit1{103, 8, 121, 21};
constexpr Place kMemo1{103, 35, 186, 238};
constexpr Place kButton1{8, 248, 75, 25};
constexpr Place kMemo2{104, 288, 185, 251};
constexpr Place kRadioGroup1{8, 177, 89, 65};
constexpr int kButton2Width = 16;
// The height of the window's text, for which the memos space their lines.
constexpr int kTextHeight = 13;

// The narrow/wide toggle: memo widths and the window's outer width.
constexpr int kNarrowMemoWidth = 186;
constexpr int kWideMemoWidth = 586;
constexpr int kNarrowWindowWidth = 328;
constexpr int kWideWindowWidth = 728;
// Room for the window manager's title bar and borders when the window must
// fit a small screen: the frame is known only once the window is shown.
constexpr QSize kFrameAllowance{8, 40};
const QString kWidenCaption = QStringLiteral(">>");
const QString kNarrowCaption = QStringLiteral("<<");

// The style choice: item 0 is the "C++Builder" style; every other index,
// none selected included, is the "Standard" style.
constexpr int kCppBuilderItem = 0;

GenerationStyle StyleOfItem(int itemIndex) {
    return itemIndex == kCppBuilderItem ? kCppBuilderStyle : kStandardStyle;
}

void SetPlace(QWidget *widget, const Place &place, qreal scale) {
    widget->setGeometry(Scaled(place.left, scale), Scaled(place.top, scale),
                        Scaled(place.width, scale), Scaled(place.height, scale));
}

// The font of a layout at `scale`. The toolkit draws a font in whole pixels:
// rounded up, the captions would outgrow their controls.
QFont ScaledFont(QFont font, qreal scale) {
    if (scale < 1 && font.pixelSize() > 0)
        font.setPixelSize(qMax(1, qFloor(font.pixelSize() * scale)));
    return font;
}

// The layout's scale on the screen that the window opens on.
qreal LayoutScaleOnScreen() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return 1;
    return LayoutScaleFor(screen->availableGeometry().size(),
                          QSize(kWideWindowWidth, kClientHeight) + kFrameAllowance);
}

template <typename Memo>
Memo *CreateMemo(const char *name, QWidget *parent, qreal scale) {
    auto *memo = new Memo(parent);
    memo->setObjectName(QLatin1String(name));
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->SetTextHeight(kTextHeight * scale);
    return memo;
}

QLabel *CreateLabel(const char *name, const QString &caption, QWidget *parent) {
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The toolkit gives the frame only in whole device-independent pixels, so a
// border of one device pixel counts as a whole one at every scale; where the
// window manager tells its frame in device pixels, the client width is
// chosen in device pixels from it.
void SetOuterWidth(QWidget &window, int outerWidth, int height, const WindowFrame &frame) {
    const qreal scale = window.devicePixelRatioF();
    if (frame.native && *frame.native < qRound(outerWidth * scale)) {
        window.resize(ClientWidthForOuterWidth(outerWidth, scale, *frame.native), height);
        return;
    }
    window.resize(outerWidth - frame.toolkit, height);
}

// The next control after `from` in the window's tab order that can take the
// focus, tab stop or not, wrapping from the last control to the first.
QWidget *NextFocusableControl(QWidget *window, QWidget *from) {
    for (QWidget *next = from->nextInFocusChain(); next != from; next = next->nextInFocusChain()) {
        if (next != window && window->isAncestorOf(next) && next->isVisible() &&
            next->isEnabled() && next->focusPolicy() != Qt::NoFocus)
            return next;
    }
    return nullptr;
}

// The whole text of a memo replaced as one edit, so that undo brings back
// exactly what the user had typed.
void ReplaceTextUndoably(QPlainTextEdit &memo, const QString &text) {
    QTextCursor cursor(memo.document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
}

// The wait cursor while a run lasts.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// A box shows its selection only while it has the focus: without it the
// selection is kept but drawn like the rest of the text, so that only the
// box being worked in shows one.
void HideSelectionWithoutFocus(QWidget *box) {
    QPalette palette = box->palette();
    palette.setBrush(QPalette::Inactive, QPalette::Highlight,
                     palette.brush(QPalette::Inactive, QPalette::Base));
    palette.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     palette.brush(QPalette::Inactive, QPalette::Text));
    box->setPalette(palette);
}

}  // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Brelvane"));
    // The task bar shows the application title, as the error box does.
    setWindowIconText(TApplication::Title());
    layoutScale_ = LayoutScaleOnScreen();
    setFont(ScaledFont(InterfaceFont(), layoutScale_));
    CreateControls();
    ConnectHandlers();
    PlaceControls();
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::CreateControls() {
    Label1 = CreateLabel("Label1", QStringLiteral("Nom de la classe :"), this);
    Label2 = CreateLabel("Label2", QStringLiteral("Déclarations :"), this);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(INT_MAX);

    Memo1 = CreateMemo<TMemo>("Memo1", this, layoutScale_);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setTabChangesFocus(true);

    Button1 = new QPushButton(QStringLiteral("&Générer"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Return and Enter press a push button that has the focus.
    Button1->setAutoDefault(true);

    // Read-only, its lines never wrap, and Tab moves the focus on.
    Memo2 = CreateMemo<TOutputMemo>("Memo2", this, layoutScale_);

    RadioGroup1 = new TRadioGroup(QStringLiteral("Option"),
                                  {QStringLiteral("C++Builder"), QStringLiteral("Standard")}, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->SetItemIndex(kCppBuilderItem);

    Button2 = new QPushButton(kWidenCaption, this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(true);

    XPMenu1 = new TXPMenu(this);
    XPMenu1->setObjectName(QStringLiteral("XPMenu1"));
    XPMenu1->Apply();
    for (QWidget *box : std::initializer_list<QWidget *>{Edit1, Memo1})
        HideSelectionWithoutFocus(box);

    setTabOrder(Edit1, Memo1);
    setTabOrder(Memo1, Button1);
    setTabOrder(Button1, Memo2);
    setTabOrder(Memo2, RadioGroup1->Item(0));
    setTabOrder(RadioGroup1->Item(0), RadioGroup1->Item(1));
    setTabOrder(RadioGroup1->Item(1), Button2);
}

// Every handler runs inside the application's guard, so that an error never
// unwinds through the toolkit.
void TForm1::ConnectHandlers() {
    Edit1->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, [this] {
        const bool succeeded = Application->Guard([this] { Button1Click(Button1); });
        if (!succeeded && run_.failedMemberLine) SelectMemberLine(*run_.failedMemberLine);
    });
    connect(Button2, &QPushButton::clicked, this,
            [this] { Application->Guard([this] { Button2Click(Button2); }); });
}

void TForm1::PlaceControls() {
    resize(Scaled(kClientWidth, layoutScale_), Scaled(kClientHeight, layoutScale_));
    SetPlace(Label1, kLabel1, layoutScale_);
    SetPlace(Label2, kLabel2, layoutScale_);
    SetPlace(Edit1, kEdit1, layoutScale_);
    SetPlace(Memo1, kMemo1, layoutScale_);
    SetPlace(Button1, kButton1, layoutScale_);
    SetPlace(Memo2, kMemo2, layoutScale_);
    SetPlace(RadioGroup1, kRadioGroup1, layoutScale_);
    PlaceButton2();
}

// Button2 stays against the right edge at the full client height.
void TForm1::PlaceButton2() {
    const int buttonWidth = Scaled(kButton2Width, layoutScale_);
    Button2->setGeometry(width() - buttonWidth, 0, buttonWidth, height());
}

void TForm1::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    PlaceButton2();
}

// A maximised window has no borders of its own: the toggle sets the outer
// width with the frame of the window as it last stood in its normal state.
bool TForm1::event(QEvent *event) {
    const bool handled = QWidget::event(event);
    const QEvent::Type type = event->type();
    if ((type == QEvent::Resize || type == QEvent::Move || type == QEvent::WindowActivate) &&
        windowState() == Qt::WindowNoState && isVisible())
        normalFrame_ = ReadFrame();
    return handled;
}

WindowFrame TForm1::ReadFrame() const {
    return {NativeFrameWidth(*this), frameGeometry().width() - width()};
}

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    if (watched != Edit1 || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const QString text = static_cast<QKeyEvent *>(event)->text();
    if (text.size() != 1) return false;
    char16_t key = text.front().unicode();
    Application->Guard([this, &key] { Edit1KeyPress(Edit1, key); });
    if (key == 0) return true;
    if (key != text.front().unicode()) {
        Edit1->insert(QString(QChar(key)));
        return true;
    }
    return false;
}

void TForm1::Edit1KeyPress(QObject *, char16_t &Key) {
    if (Key != u'\r') return;
    if (QWidget *next = NextFocusableControl(this, Edit1)) next->setFocus(Qt::TabFocusReason);
    Key = 0;
}

void TForm1::Button1Click(QObject *) {
    const std::u16string className = ToU16String(Edit1->text());
    const std::u16string declarations = ReadMemoText(*Memo1);
    const GenerationStyle style = StyleOfItem(RadioGroup1->ItemIndex());
    const WaitCursor waitCursor;
    // The boxes show what the run wrote, also when it failed; the error goes
    // on to the error box once they do. Showing it may run out of memory
    // too, which then is the error shown.
    std::exception_ptr failure;
    try {
        GenerateClassText(className, declarations, style, run_);
    } catch (...) {
        failure = std::current_exception();
    }
    ShowRun(run_, declarations, failure != nullptr);
    if (failure) std::rethrow_exception(failure);
}

void TForm1::Button2Click(QObject *) {
    const bool narrow = Button2->text() == kWidenCaption;
    const int memoWidth = narrow ? kWideMemoWidth : kNarrowMemoWidth;
    Memo1->resize(Scaled(memoWidth, layoutScale_), Memo1->height());
    Memo2->resize(Scaled(memoWidth, layoutScale_), Memo2->height());
    const int outerWidth = Scaled(narrow ? kWideWindowWidth : kNarrowWindowWidth, layoutScale_);
    // From the maximised state the window first goes back to its normal
    // height and frame.
    if (Form1->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        const WindowFrame frame = Form1->normalFrame_ ? *Form1->normalFrame_ : Form1->ReadFrame();
        const int normalHeight = Form1->normalGeometry().height();
        Form1->showNormal();
        SetOuterWidth(*Form1, outerWidth, normalHeight, frame);
    } else {
        SetOuterWidth(*Form1, outerWidth, Form1->height(), Form1->ReadFrame());
    }
    Button2->setText(narrow ? kNarrowCaption : kWidenCaption);
}

void TForm1::ShowRun(GenerationRun &run, const std::u16string &typedDeclarations, bool failed) {
    // A run that failed other than on a member line (memory running out)
    // leaves no text to show: the boxes stay as they were.
    if (failed && !run.failedMemberLine) return;
    if (typedDeclarations != run.cleanedDeclarations)
        ReplaceTextUndoably(*Memo1, ToMemoText(run.cleanedDeclarations));
    // The box takes the output itself and leaves the run the text it showed
    // before, whose memory the next run writes into.
    Memo2->SwapText(run.output);
}

void TForm1::SelectMemberLine(std::size_t memberLine) {
    const QTextBlock block = Memo1->document()->findBlockByNumber(static_cast<int>(memberLine));
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    Memo1->setTextCursor(cursor);
    Memo1->setFocus(Qt::OtherFocusReason);
}

}  // namespace brelvane::ui
