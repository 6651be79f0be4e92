/*
 * Drives the main window with simulated keys and clicks, then compares what its controls show with
 * fixed texts or with the output of the command-line program on the same input. One application
 * object lives through the run and hands its errors to a list, while init() empties that list and
 * opens a new window before each test and cleanup() deletes the window. A test with a _data twin
 * runs once per row of that table. Start-up, locale and lack of memory are tested in child
 * processes, since those conditions hold for a whole process. Where the drawing itself counts,
 * grabbed pictures are compared pixel by pixel.
 */
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "brelvane/brelvane.h"
#include "layout_scale.h"
#include "memo_text.h"
#include "run_application.h"
#include "tapplication.h"
#include "tmemo.h"
#include "toutputmemo.h"
#include "tradiogroup.h"
#include "txpmenu.h"
#include "unit1.h"
#include "utf8_locale.h"
#include "window_frame.h"

using namespace brelvane;
using namespace brelvane::ui;

namespace {

// One message as the error presenter received it. Tests check how many there are as well as their
// words, so an unwanted second message fails too.
struct ShownError {
    QString title, text;
};

// Used in failure messages. focusWidget() is null when no widget of the program has the focus, for
// example after the window lost activation, hence the check.
QString FocusName() {
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

// The output box after a Standard-style run on "int Count" without a class name.
const QString kStandardCountWithoutClassName = QStringLiteral(
    "//---------------------------------------------------------------------------\n"
    "class \n"
    "{\n"
    "private:\n"
    "    int FCount;\n"
    "protected:\n"
    "    ();\n"
    "    ~();\n"
    "    int GetCount();\n"
    "    void SetCount(int PCount);\n"
    "};\n"
    "\n"
    "//---------------------------------------------------------------------------\n"
    "::()\n"
    "{\n"
    "\n"
    "}\n"
    "//---------------------------------------------------------------------------\n"
    "::~()\n"
    "{\n"
    "\n"
    "}\n"
    "//---------------------------------------------------------------------------\n"
    "int ::GetCount()\n"
    "{\n"
    "return FCount;\n"
    "}\n"
    "//---------------------------------------------------------------------------\n"
    "void ::SetCount(int PCount)\n"
    "{\n"
    "FCount=PCount;\n"
    "}\n");

// brelvane-cli's output in the "C++Builder" style on the same class name and
// declarations, with LF breaks: the text that the output box must show.
QString CliOutput(const QString &className, const QString &declarations) {
    // Runs the program to its end and returns its standard output, so a test can expect the window
    // and the command line to agree without holding the whole text itself.
    QProcess cli;
    // The class name is joined to its option, so an empty one is still passed, as "--class=". The
    // LF breaks match those of toPlainText().
    cli.start(QStringLiteral(BRELVANE_CLI_PATH),
              {QStringLiteral("--class=") + className, QStringLiteral("--style=builder"),
               QStringLiteral("--eol=lf")});
    cli.write(declarations.toUtf8());
    // Ends the child's standard input; a program that reads up to the end of its input would
    // otherwise wait until the timeout.
    cli.closeWriteChannel();
    // A failed run just warns and the function goes on to return what was written; the caller's
    // comparison then fails, with this warning above it as the explanation.
    if (!cli.waitForFinished(60000) || cli.exitStatus() != QProcess::NormalExit ||
        cli.exitCode() != 0)
        qWarning("brelvane-cli failed: %s", cli.readAllStandardError().constData());
    return QString::fromUtf8(cli.readAllStandardOutput());
}

// True when some pixel of the box is drawn in the colour of a focused selection.
bool ShowsSelection(QWidget *box) {
    // A scroll area paints its text on its viewport, so that is what must be grabbed; a line edit
    // is no scroll area and is grabbed itself.
    auto *scrolled = qobject_cast<QAbstractScrollArea *>(box);
    QWidget *surface = scrolled ? scrolled->viewport() : box;
    // Taken from the Active group whatever state the window is in: the question is whether the
    // colour of a focused selection is visible, not whether some selection colour is.
    const QColor highlight = box->palette().color(QPalette::Active, QPalette::Highlight);
    const QImage image = surface->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == highlight) return true;
    // No pixel matched. The comparison is exact, so one pixel of plain selection background is
    // enough for true, while blended edges of letters do not count.
    return false;
}

// The pixels of a box's text surface, in device pixels.
QImage GrabText(QAbstractScrollArea *box) {
    // Lets pending layout and paint events run first, so the picture shows the text that was just
    // set.
    QCoreApplication::processEvents();
    // One fixed format for both pictures, so that pixel() values can be compared directly.
    return box->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rows and columns, in device pixels, where two pictures differ.
QRect Difference(const QImage &a, const QImage &b) {
    // Grows by union with each differing pixel and so ends as the bounding rectangle. Differences
    // at (3, 5) and (7, 6) give columns 3 to 7 and rows 5 to 6; equal pictures leave it empty.
    // Only the area common to both pictures is compared.
    QRect found;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y)
        for (int x = 0; x < qMin(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) found |= QRect(x, y, 1, 1);
    return found;
}

// The error box as a person meets it, found from a timer while it is open.
struct OpenedBox {
    QString title, text, fontFamily, buttonText;
    int fontPixelSize = 0, buttonCount = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QSize buttonSize;
    // Starts as true, the value the test does not want, so that a box that was never read cannot
    // pass the check for a button without an icon.
    bool buttonHasIcon = true;
    QRect textPlace, boxRect;
};

// Arms a timer that reads the modal box once it is open and presses its button.
void ReadAndCloseTheBox(OpenedBox &seen) {
    // The box runs an event loop of its own and holds up the click that opened it, so only
    // something already scheduled can read it. The timer is on the heap because this function
    // returns before the box opens. `seen` is kept by reference and must live until the box is
    // closed.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // No box is open yet, or the modal window is of another kind: try again at the next tick,
        // 20 ms later.
        if (!box) return;
        timer->stop();
        // deleteLater() and not delete, because this code runs inside the timer's own signal.
        timer->deleteLater();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.fontFamily = box->font().family();
        seen.fontPixelSize = box->font().pixelSize();
        seen.icon = box->icon();
        const QList<QAbstractButton *> buttons = box->buttons();
        seen.buttonCount = static_cast<int>(buttons.size());
        if (!buttons.isEmpty()) {
            seen.buttonText = buttons.front()->text();
            seen.buttonSize = buttons.front()->size();
            seen.buttonHasIcon = !buttons.front()->icon().isNull();
        }
        // The name that Qt itself gives to the label with the message text. If it is not found,
        // textPlace stays empty.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            seen.textPlace = label->geometry();
        seen.boxRect = box->rect();
        // Comes last, since the click closes the box: everything has to be read before it.
        if (!buttons.isEmpty()) QTest::mouseClick(buttons.front(), Qt::LeftButton);
    });
    timer->start();
}

// The visible captions in menu order, joined by "|". The shortcut after the tab and the "&" of the
// mnemonic are dropped, so "&Copier\tCtrl+C" becomes "Copier"; separators are left out.
QString ActionTexts(QMenu &menu) {
    QStringList texts;
    for (QAction *action : menu.actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove('&');
    return texts.join(QLatin1Char('|'));
}

// brelvane started without a display, so that it cannot open a window. A
// `locale` ("NAME=VALUE" items, none for an environment without one) replaces
// the locale variables of the test's environment.
QProcess *StartWithoutDisplay(const QStringList &arguments,
                              const std::optional<QStringList> &locale = std::nullopt) {
    // Returned while it may still be starting; the callers take ownership in a unique_ptr and wait
    // for its end themselves.
    auto *process = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No `locale` at all keeps the variables of the test's environment, whereas an empty list
    // removes them and puts nothing in their place.
    if (locale) {
        for (const QString &name : environment.keys())
            if (name == QLatin1String("LANG") || name.startsWith(QLatin1String("LC_")))
                environment.remove(name);
        // Splits at the first "=", and what follows is kept whole. "LC_ALL=" therefore sets an
        // empty value, which is not the same as leaving the variable out.
        for (const QString &item : *locale)
            if (item.contains(QLatin1Char('=')))
                environment.insert(item.section(QLatin1Char('='), 0, 0),
                                   item.section(QLatin1Char('='), 1));
    }
    // With both variables gone and the xcb platform asked for, the toolkit has no display to
    // connect to. A "-platform" argument takes precedence over QT_QPA_PLATFORM, and some tests use
    // that to start all the same.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process->setProcessEnvironment(environment);
    process->start(QStringLiteral(BRELVANE_PROGRAM), arguments);
    return process;
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order of
// declaration; initTestCase, init and cleanup are names it treats specially. application_ is a
// member, so it exists before the first window and outlives each of them.
class TForm1Test : public QObject {
    Q_OBJECT

public:
    // Before the application object reads the locale, as in the program.
    static void initMain() { TakeUtf8LocaleWhenPlain(); }

private slots:
    void initTestCase() {
        // At this point instance() is the application object that QTEST_MAIN created, so the tests
        // run with the same setup function as the program.
        SetUpApplication(*QCoreApplication::instance());
        Application = &application_;
        // Collects the messages instead of showing them. A real box is modal and would hold up the
        // simulated click until something closed it.
        application_.SetErrorPresenter([this](const QString &title, const QString &text) {
            errors_.push_back({title, text});
        });
    }
    void init() {
        errors_.clear();
        form_ = new TForm1;
        form_->show();
        // Without an active window focusWidget() would be null, and many tests send their keys to
        // the focused widget.
        QVERIFY(QTest::qWaitForWindowActive(form_));
    }
    // Qt Test calls this after a failed test too, so no window is left over to take the focus from
    // the next one. form_ points to nothing valid until init() assigns it again.
    void cleanup() { delete form_; }

    void startState() {
        QCOMPARE(Form1, form_);
        QCOMPARE(form_->windowTitle(), QStringLiteral("Brelvane"));
        QCOMPARE(form_->size(), QSize(320, 547));
        QCOMPARE(form_->Label1->text(), QStringLiteral("Nom de la classe :"));
        QCOMPARE(form_->Label2->text(), QStringLiteral("Déclarations :"));
        QCOMPARE(form_->Button1->text(), QStringLiteral("&Générer"));
        QCOMPARE(form_->Button2->text(), QStringLiteral(">>"));
        QCOMPARE(form_->RadioGroup1->title(), QStringLiteral("Option"));
        // The order matters beyond the captions: other tests choose the style by its index, 0 for
        // C++Builder and 1 for Standard.
        QCOMPARE(form_->RadioGroup1->Item(0)->text(), QStringLiteral("C++Builder"));
        QCOMPARE(form_->RadioGroup1->Item(1)->text(), QStringLiteral("Standard"));
        QCOMPARE(form_->RadioGroup1->ItemIndex(), 0);
        QVERIFY(form_->Edit1->text().isEmpty());
        QVERIFY(form_->Memo1->toPlainText().isEmpty());
        QVERIFY(form_->Memo2->toPlainText().isEmpty());
        QVERIFY(form_->Memo2->isReadOnly());
        QCOMPARE(form_->findChild<TXPMenu *>(QStringLiteral("XPMenu1")), form_->XPMenu1);
        // Typing can start at once in the class name. tabOrder() relies on this starting point.
        QVERIFY2(QApplication::focusWidget() == form_->Edit1, qPrintable(FocusName()));
        QCOMPARE(form_->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
        // The two boxes are of different classes; the casts give the list one element type, the
        // base class that has the scroll bar policies.
        for (QAbstractScrollArea *memo : {static_cast<QAbstractScrollArea *>(form_->Memo1),
                                          static_cast<QAbstractScrollArea *>(form_->Memo2)}) {
            QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        }
    }

    // Places for the unscaled layout, in the coordinates of the parent. Button2 fills the right
    // edge of the 320 by 547 window: 304 + 16 = 320, from top to bottom.
    void controlPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("Label1") << "Label1" << QRect(8, 8, 89, 17);
        QTest::newRow("Label2") << "Label2" << QRect(8, 40, 73, 17);
        QTest::newRow("Edit1") << "Edit1" << QRect(103, 8, 121, 21);
        QTest::newRow("Memo1") << "Memo1" << QRect(103, 35, 186, 238);
        QTest::newRow("Button1") << "Button1" << QRect(8, 248, 75, 25);
        QTest::newRow("Memo2") << "Memo2" << QRect(104, 288, 185, 251);
        QTest::newRow("RadioGroup1") << "RadioGroup1" << QRect(8, 177, 89, 65);
        QTest::newRow("Button2") << "Button2" << QRect(304, 0, 16, 547);
    }
    void controlPlaces() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QWidget *control = form_->findChild<QWidget *>(name);
        // QVERIFY2 leaves the test on failure, so geometry() below is not called on a null
        // pointer.
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->geometry(), place);
    }

    // The controls have fixed sizes while the width of a text depends on the font in use; this
    // notices a font that would cut the French captions off.
    void captionsFitTheirControls() {
        for (QLabel *label : {form_->Label1, form_->Label2})
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->objectName()));
        for (int i = 0; i < 2; ++i) {
            QRadioButton *item = form_->RadioGroup1->Item(i);
            // The size hint covers the round indicator and its spacing as well as the text, so
            // measuring the text alone would not be enough.
            QVERIFY2(item->sizeHint().width() <= item->width(),
                     qPrintable(QStringLiteral("%1: %2 > %3")
                                    .arg(item->text())
                                    .arg(item->sizeHint().width())
                                    .arg(item->width())));
            // The item's geometry is in the coordinates of the group, which is why it is compared
            // with rect() and not with the group's own geometry().
            QVERIFY(form_->RadioGroup1->rect().contains(item->geometry()));
        }
    }

    // Starts on Edit1, where a new window puts the focus, and goes once round until it is back
    // there. The group counts as a single stop, on the first item, because that one is selected at
    // the start.
    void tabOrder() {
        const QList<QWidget *> expected = {form_->Memo1,   form_->Button1,
                                           form_->Memo2,   form_->RadioGroup1->Item(0),
                                           form_->Button2, form_->Edit1};
        for (QWidget *next : expected) {
            // The key goes to whichever widget has the focus now, not to a fixed one, so each step
            // depends on the one before it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(QApplication::focusWidget() == next,
                     qPrintable(FocusName() + " instead of " + next->objectName() +
                                next->property("text").toString()));
        }
    }

    // The group is one tab stop, on its selected item; the arrows select.
    void styleGroupByKeyboard_data() {
        // `from` is the neighbour on the side the focus comes from: Memo2 lies just before the
        // group in the tab order and Button2 just after it.
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("Tab, C++Builder selected") << 0 << "Memo2" << false;
        QTest::newRow("Tab, Standard selected") << 1 << "Memo2" << false;
        QTest::newRow("Shift+Tab, C++Builder selected") << 0 << "Button2" << true;
        QTest::newRow("Shift+Tab, Standard selected") << 1 << "Button2" << true;
    }
    void styleGroupByKeyboard() {
        QFETCH(int, selected);
        QFETCH(QString, from);
        QFETCH(bool, backwards);
        form_->RadioGroup1->SetItemIndex(selected);
        form_->findChild<QWidget *>(from)->setFocus(Qt::OtherFocusReason);
        // Sends the key to the widget that has the focus at that moment, as a keyboard would.
        const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        };
        // Shift+Tab reaches a widget as Key_Backtab with the Shift modifier, so both are given for
        // the way back.
        press(backwards ? Qt::Key_Backtab : Qt::Key_Tab,
              backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY2(QApplication::focusWidget() == form_->RadioGroup1->Item(selected),
                 qPrintable(FocusName()));
        // Leaving and coming back lands on the selected item again.
        press(backwards ? Qt::Key_Tab : Qt::Key_Backtab,
              backwards ? Qt::NoModifier : Qt::ShiftModifier);
        QVERIFY2(QApplication::focusWidget() == form_->findChild<QWidget *>(from),
                 qPrintable(FocusName()));
        press(backwards ? Qt::Key_Backtab : Qt::Key_Tab,
              backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY2(QApplication::focusWidget() == form_->RadioGroup1->Item(selected),
                 qPrintable(FocusName()));

        struct Step {
            int key, index;
        };
        // With two items this is the one not selected: 1 for 0 and 0 for 1.
        const int other = 1 - selected;
        // With two items an arrow in either direction must lead to the other one, past the end
        // included: starting on item 1, the first Down has to wrap round to item 0. One table
        // therefore serves both starting points.
        const Step steps[] = {{Qt::Key_Down, other},  {Qt::Key_Down, selected},
                              {Qt::Key_Up, other},    {Qt::Key_Up, selected},
                              {Qt::Key_Right, other}, {Qt::Key_Left, selected}};
        for (const Step &step : steps) {
            press(step.key);
            QCOMPARE(form_->RadioGroup1->ItemIndex(), step.index);
            QVERIFY2(QApplication::focusWidget() == form_->RadioGroup1->Item(step.index),
                     qPrintable(FocusName()));
        }
        // The six steps end on the item they began with. This seventh press leaves the group on
        // the other one, so that the next check cannot pass with the old tab stop.
        press(Qt::Key_Down);
        // The newly selected item is the tab stop now.
        press(Qt::Key_Tab);
        // Tab has moved on to Button2; coming back has to land on the item chosen with the arrows.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(QApplication::focusWidget() == form_->RadioGroup1->Item(other),
                 qPrintable(FocusName()));
        // Choosing a style, even eight times with the keyboard, must not start a run.
        QVERIFY(form_->Memo2->toPlainText().isEmpty());
    }

    // Return moves the focus and must leave no trace: no character in the name, and no line break
    // in the declarations that receive the focus.
    void enterInClassNameMovesFocusToDeclarations() {
        QTest::keyClicks(form_->Edit1, QStringLiteral("TSample"));
        QTest::keyClick(form_->Edit1, Qt::Key_Return);
        QVERIFY2(QApplication::focusWidget() == form_->Memo1, qPrintable(FocusName()));
        QCOMPARE(form_->Edit1->text(), QStringLiteral("TSample"));
        QVERIFY(form_->Memo1->toPlainText().isEmpty());

        // Calls the handler directly, because its effect on the key cannot be seen through the
        // toolkit: the key is passed by reference, and 0 tells the caller that it has been dealt
        // with.
        char16_t key = u'\r';
        form_->Edit1KeyPress(form_->Edit1, key);
        QCOMPARE(int(key), 0);
    }

    void otherKeysAreTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << "TSample";
        QTest::newRow("spaces and digits") << " T 1 ";
        QTest::newRow("accents") << "Élément";
    }
    void otherKeysAreTyped() {
        QFETCH(QString, typed);
        // Each character travels as the text of the event with an unknown key code, so accents and
        // spaces go the same way as letters, and nothing but the text can decide what is typed.
        for (QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, form_->Edit1, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        QCOMPARE(form_->Edit1->text(), typed);
        // Only Return may move the focus; the other characters must leave it in place.
        QVERIFY2(QApplication::focusWidget() == form_->Edit1, qPrintable(FocusName()));
    }

    // Clicks four times, so that both states are reached twice, the second time from a state that
    // the toggle itself had set.
    void toggleSwitchesBetweenNarrowAndWide() {
        struct Step {
            int memo1, memo2, window;
            const char *caption;
        };
        // Wide and narrow differ by 400 in the boxes and in the window: 586 - 186 and 728 - 328.
        // The caption shows what the next click does, so the wide state reads "<<".
        const Step steps[] = {{586, 586, 728, "<<"},
                              {186, 186, 328, ">>"},
                              {586, 586, 728, "<<"},
                              {186, 186, 328, ">>"}};
        // Memo2 starts one pixel narrower than the 186 that the narrow state gives it, so two
        // clicks do not bring back the width from the start.
        QCOMPARE(form_->Memo2->width(), 185);
        for (const Step &step : steps) {
            QTest::mouseClick(form_->Button2, Qt::LeftButton);
            QCOMPARE(form_->Memo1->width(), step.memo1);
            QCOMPARE(form_->Memo2->width(), step.memo2);
            // The toggle's widths are those of the window with its frame, hence frameGeometry()
            // and not width().
            QCOMPARE(form_->frameGeometry().width(), step.window);
            QCOMPARE(form_->Button2->text(), QString::fromLatin1(step.caption));
            QCOMPARE(form_->Memo1->geometry().topLeft(), QPoint(103, 35));
            QCOMPARE(form_->Memo2->geometry().topLeft(), QPoint(104, 288));
            // The strip must follow the right edge and the full height of the window after each
            // change of size.
            QCOMPARE(form_->Button2->geometry(),
                     QRect(form_->width() - 16, 0, 16, form_->height()));
        }
    }

    void toggleAfterManualResizeSetsAbsoluteWidths() {
        form_->resize(500, 400);
        // 500 - 16 = 484: the strip moves with the window, while the boxes keep their width until
        // the toggle is pressed.
        QCOMPARE(form_->Button2->geometry(), QRect(484, 0, 16, 400));
        QCOMPARE(form_->Memo1->width(), 186);
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        // The toggle sets 728 whatever the width was before. Adding 400 to the present width would
        // give at least 900 here. The height chosen by hand stays.
        QCOMPARE(form_->frameGeometry().width(), 728);
        QCOMPARE(form_->height(), 400);
        QCOMPARE(form_->Memo1->width(), 586);
        QCOMPARE(form_->Button2->text(), QStringLiteral("<<"));
    }

    // The frame is in device pixels; the client width in device-independent ones.
    void clientWidthForOuterWidth_data() {
        QTest::addColumn<int>("outerWidth");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("nativeFrameWidth");
        QTest::addColumn<int>("clientWidth");
        // At scale 1 the frame is simply taken off: 728 - 2 = 726.
        QTest::newRow("1, wide") << 728 << 1.0 << 2 << 726;
        QTest::newRow("1.25, wide") << 728 << 1.25 << 2 << 726;    // 907.5 rounds to 908
        QTest::newRow("1.25, narrow") << 328 << 1.25 << 2 << 326;  // 407.5 rounds to 408
        // 728 * 1.5 is 1092, less the frame 1090. 727 * 1.5 = 1090.5 rounds to 1091, so the window
        // ends at 1093, one device pixel over the width asked for.
        QTest::newRow("1.5, wide") << 728 << 1.5 << 2 << 727;      // 726 would give 1089 of 1090
        QTest::newRow("1.5, narrow") << 328 << 1.5 << 2 << 327;
        QTest::newRow("1.75, wide") << 728 << 1.75 << 2 << 727;  // 1272.25 rounds to 1272
        QTest::newRow("1.75, narrow") << 328 << 1.75 << 2 << 327;
        QTest::newRow("2, wide") << 728 << 2.0 << 2 << 727;
        QTest::newRow("2, narrow") << 328 << 2.0 << 2 << 327;
        QTest::newRow("1.5, no frame") << 728 << 1.5 << 0 << 728;
        // 728 * 2 = 1456, less 9 leaves 1447, which no whole width gives at scale 2. 723 would end
        // at 1455, too narrow; 724 gives 1448 + 9 = 1457.
        QTest::newRow("2, odd frame") << 728 << 2.0 << 9 << 724;        // one device pixel over
        // 328 * 1.75 = 574, less 10 leaves 564, which 322 reaches exactly after rounding.
        QTest::newRow("1.75, wide frame") << 328 << 1.75 << 10 << 322;  // 563.5 rounds to 564
    }
    void clientWidthForOuterWidth() {
        QFETCH(int, outerWidth);
        QFETCH(qreal, scale);
        QFETCH(int, nativeFrameWidth);
        QFETCH(int, clientWidth);
        QCOMPARE(ClientWidthForOuterWidth(outerWidth, scale, nativeFrameWidth), clientWidth);
        // Goes back from the client width to the whole window, so the rows are checked against the
        // rule itself and not just against a number: never narrower than asked for, and at most
        // one device pixel wider.
        const int outerDeviceWidth = qRound(clientWidth * scale) + nativeFrameWidth;
        QVERIFY(outerDeviceWidth >= qRound(outerWidth * scale));
        QVERIFY(outerDeviceWidth <= qRound(outerWidth * scale) + 1);
    }

    // The layout shrinks, keeping its proportions, only on a screen too small
    // for its widest state.
    void layoutScaleFitsTheScreen_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("large screen") << QSize(1920, 1040) << 1.0;
        QTest::newRow("exactly the window") << QSize(736, 587) << 1.0;
        // The tighter side decides: 640 / 736 is about 0.870 and 512 / 587 about 0.872, so the
        // width sets the scale.
        QTest::newRow("1280x1024 at scale 2") << QSize(640, 512) << 640.0 / 736;
        // Half the width gives 0.5, although the height alone would leave room for the full size.
        QTest::newRow("narrow screen") << QSize(368, 1000) << 0.5;
        // A screen that reports no size must give 1; dividing as for the other rows would give 0
        // and a layout without any extent.
        QTest::newRow("no screen size") << QSize(0, 0) << 1.0;
    }
    void layoutScaleFitsTheScreen() {
        QFETCH(QSize, available);
        QFETCH(qreal, scale);
        // QCOMPARE compares floating-point values with a small tolerance, so the quotients need
        // not match to the last bit.
        QCOMPARE(LayoutScaleFor(available, QSize(736, 587)), scale);
    }

    // Without a window manager that tells its frame in device pixels, as on
    // the offscreen platform, the toggle keeps the toolkit's frame margins.
    void nativeFrameIsUnknownOffscreen() { QVERIFY(!NativeFrameWidth(*form_)); }

    // The whole path as a user takes it: type, click, read both boxes. The declarations box must
    // then show the cleaned text, with the semicolons gone and the asterisk moved to the name.
    void generationThroughTheControls() {
        QTest::keyClicks(form_->Edit1, QStringLiteral("TSample"));
        QTest::keyClicks(form_->Memo1, QStringLiteral("int Count;"));
        QTest::keyClick(form_->Memo1, Qt::Key_Return);
        QTest::keyClicks(form_->Memo1, QStringLiteral("TStrings* Items;"));
        QTest::mouseClick(form_->Button1, Qt::LeftButton);

        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("int Count\nTStrings *Items"));
        const QString output = form_->Memo2->toPlainText();
        // The command line gets the cleaned text here, not the typed one, so its result must not
        // depend on who did the cleaning.
        QCOMPARE(output, CliOutput("TSample", "int Count\nTStrings *Items"));
        // Fixed texts besides the comparison, so the test also fails if both programs went wrong
        // in the same way.
        QVERIFY(output.startsWith(QStringLiteral(
            "//---------------------------------------------------------------------------\n"
            "class TSample\n{\nprivate:\n    int FCount;\n    TStrings *FItems;\n")));
        QVERIFY(output.endsWith(
            QStringLiteral("if (FAfterItemsChange) FAfterItemsChange(this);\n}\n")));
        // Counts the breaks, so that lines added or lost between the checked start and end are
        // noticed as well.
        QCOMPARE(output.count(QLatin1Char('\n')), 62);
        QVERIFY(errors_.empty());
    }

    void generateButtonAnswersAltG() {
        form_->Edit1->setText(QStringLiteral("T"));
        QCOMPARE(form_->Button1->shortcut(), QKeySequence(QStringLiteral("Alt+G")));
        // Through the window, where the toolkit looks for shortcuts; the button
        // shows itself pressed for a moment before it clicks.
        QTest::keySequence(form_->windowHandle(), QKeySequence(QStringLiteral("Alt+G")));
        // Polls, because the click follows a moment after the key; an immediate check would still
        // find the box empty.
        QTRY_VERIFY(form_->Memo2->toPlainText().startsWith(QStringLiteral("//---")));
    }

    // One run takes out one space of a row, so the three typed here need two runs: "int   a"
    // becomes "int  a" and then "int a". The box must hold the result of the first run for the
    // second to go on from it.
    void secondRunCleansTheCleanedTextAgain() {
        QTest::keyClicks(form_->Memo1, QStringLiteral("int   a"));
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("int  a"));
        // The space that is left belongs to the name, so the prefix F comes before it: "F a" now
        // and "Fa" after the second run.
        QVERIFY(form_->Memo2->toPlainText().contains(QStringLiteral("\n    int F a;\n")));
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("int a"));
        QVERIFY(form_->Memo2->toPlainText().contains(QStringLiteral("\n    int Fa;\n")));
    }

    void declarationLinesKeepTheLineRules_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("final break") << "int a;\n"
                                     << "int a\n";
        QTest::newRow("empty last line") << "int a\n\n"
                                         << "int a\n\n";
        // The spaces go, but the break before them stays, so the text still ends in an empty line.
        QTest::newRow("blank last line goes") << "int a\n   "
                                              << "int a\n";
        QTest::newRow("blank middle line stays") << "  \nint a"
                                                 << "\nint a";
        // U+00A0 is not treated like a space: it neither separates the type from the name nor
        // becomes one.
        QTest::newRow("non-breaking space kept") << "int\u00A0a"
                                                 << "int\u00A0a";
    }
    void declarationLinesKeepTheLineRules() {
        QFETCH(QString, typed);
        QFETCH(QString, cleaned);
        form_->Memo1->setPlainText(typed);
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        // Read through ReadMemoText() because toPlainText() would turn the no-break space into a
        // space and hide its loss. That function gives CR LF breaks, so the expected text is
        // converted to them.
        QCOMPARE(ReadMemoText(*form_->Memo1), ToU16String(QString(cleaned).replace('\n', "\r\n")));
        // The command line gets the text as typed, so its cleaning is compared along with its
        // output.
        QCOMPARE(form_->Memo2->toPlainText(), CliOutput("", typed));
    }

    // The style is read at the moment of the click: a change of the selection leaves the old
    // output alone until the next run.
    void styleMattersOnlyAtTheClick() {
        form_->Memo1->setPlainText(QStringLiteral("int Count"));
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        const QString builder = form_->Memo2->toPlainText();
        QVERIFY(builder.contains(QStringLiteral("__fastcall")));
        QTest::mouseClick(form_->RadioGroup1->Item(1), Qt::LeftButton);
        QCOMPARE(form_->RadioGroup1->ItemIndex(), 1);
        QCOMPARE(form_->Memo2->toPlainText(), builder);
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(form_->Memo2->toPlainText(), kStandardCountWithoutClassName);
        // With nothing selected the run gives the Standard output, the same as for index 1.
        form_->RadioGroup1->SetItemIndex(-1);
        QCOMPARE(form_->RadioGroup1->ItemIndex(), -1);
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(form_->Memo2->toPlainText(), kStandardCountWithoutClassName);
    }

    void rangeErrorShowsTheBoxAndThePartialRun() {
        form_->Edit1->setText(QStringLiteral("TSample"));
        // The middle line declares a pointer without a name, which makes the run fail; the lines
        // around it are valid, to show what is kept of them.
        form_->Memo1->setPlainText(QStringLiteral("int Count;\nint *;\nbool Flag;"));
        QTest::mouseClick(form_->Button1, Qt::LeftButton);

        QCOMPARE(errors_.size(), std::size_t(1));
        // The message goes through the presenter, so the title can be compared without opening a
        // box.
        QCOMPARE(errors_[0].title, application_.Title());
        QCOMPARE(errors_[0].text, QStringLiteral("Erreur de vérification d'étendue."));
        // The cleaning covers every line, the one after the failing declaration included, although
        // the generation never got that far.
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("int Count\nint *\nbool Flag"));
        // The output keeps what had been written when the run failed: both fields, the second with
        // the bare prefix F for its missing name, and no end of the class.
        QCOMPARE(
            form_->Memo2->toPlainText(),
            QStringLiteral(
                "//---------------------------------------------------------------------------\n"
                "class TSample\n{\nprivate:\n    int FCount;\n    int *F;\n"));
        // The failing declaration is selected once the box is closed.
        QCOMPARE(form_->Memo1->textCursor().selectedText(), QStringLiteral("int *"));
        QVERIFY2(QApplication::focusWidget() == form_->Memo1, qPrintable(FocusName()));

        // The window stays usable: mend the line and generate again.
        form_->Memo1->setPlainText(QStringLiteral("int Count\nint *p\nbool Flag"));
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        // Still the one message of the first run: the second run succeeded and added none.
        QCOMPARE(errors_.size(), std::size_t(1));
        QVERIFY(form_->Memo2->toPlainText().contains(
            QStringLiteral("bool __fastcall TSample::GetFlag()")));
    }

    // The cleaning must go through the document's undo history as a single step. Setting the whole
    // text with setPlainText() would clear that history, and undo() would have nothing to bring
    // back.
    void cleanUpIsOneUndoableEdit() {
        QTest::keyClicks(form_->Memo1, QStringLiteral("int  a;"));
        QTest::keyClick(form_->Memo1, Qt::Key_Return);
        QTest::keyClicks(form_->Memo1, QStringLiteral("\tchar** b;"));
        // Read back from the box and not written out, so the test compares with exactly what the
        // typing left there.
        const QString typed = form_->Memo1->toPlainText();
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("int a\nchar* *b"));
        form_->Memo1->undo();
        QCOMPARE(form_->Memo1->toPlainText(), typed);
    }

    void outputIsReadOnlyButSelectable() {
        form_->Memo1->setPlainText(QStringLiteral("int a"));
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        const QString output = form_->Memo2->toPlainText();
        // The box must still take the focus, although it is read-only: selecting and copying with
        // the keyboard depend on it.
        form_->Memo2->setFocus();
        QTest::keyClicks(form_->Memo2, QStringLiteral("xyz"));
        QCOMPARE(form_->Memo2->toPlainText(), output);
        QTest::keyClick(form_->Memo2, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(form_->Memo2->selectedText(), output);
    }

    // Under a line of descenders, the marks of every accented capital are
    // drawn inside their own line, at whatever scale the test runs
    // (QT_SCALE_FACTOR): the picture with the accent and the one without
    // differ only there.
    void accentsStayInsideTheirLines_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("accented");
        QTest::addColumn<QString>("plain");
        // Six letters in two boxes make twelve rows, so a failure names the letter and the box.
        for (const char *box : {"Memo1", "Memo2"}) {
            const QString accented = QStringLiteral(u"ÀÉÎÕÜÑ");
            const QString plain = QStringLiteral("AEIOUN");
            // The characters at the same index belong together, such as É and E; both strings must
            // keep the same order and length.
            for (int i = 0; i < accented.size(); ++i)
                QTest::addRow("%s, %s", box, qPrintable(accented.mid(i, 1)))
                    << box << accented.mid(i, 1) << plain.mid(i, 1);
        }
    }
    void accentsStayInsideTheirLines() {
        QFETCH(QString, box);
        QFETCH(QString, accented);
        QFETCH(QString, plain);
        auto *memo = form_->findChild<QAbstractScrollArea *>(box);
        // Puts the capital twice on the second line, under a line whose letters reach far down,
        // and returns the picture. The declarations box and the output box share no setter in
        // their base class, hence the choice by pointer.
        const auto show = [this, memo](const QString &capital) {
            const QString text = QStringLiteral("gjpqy gjpqy\n") + capital + capital;
            if (memo == form_->Memo1)
                form_->Memo1->setPlainText(text);
            else
                form_->Memo2->setPlainText(text);
            return GrabText(memo);
        };
        // The two pictures may be taken in either order: each call sets the whole text, and the
        // difference is symmetric.
        const QRect accent = Difference(show(accented), show(plain));
        // The grabbed pictures are in device pixels, while LineTop() and Pitch() are multiplied by
        // this scale to reach them.
        const qreal scale = memo->viewport()->devicePixelRatioF();
        const qreal top =
            box == QLatin1String("Memo1") ? form_->Memo1->LineTop(1) : form_->Memo2->LineTop(1);
        const qreal pitch =
            box == QLatin1String("Memo1") ? form_->Memo1->Pitch() : form_->Memo2->Pitch();
        const qreal previousTop =
            box == QLatin1String("Memo1") ? form_->Memo1->LineTop(0) : form_->Memo2->LineTop(0);
        QCOMPARE(top - previousTop, pitch);
        // The pitch of a text 13 pixels high, in whole device pixels.
        QVERIFY2(pitch * scale >= 13 * scale - 0.01 && pitch * scale < 13 * scale + 1,
                 qPrintable(QString::number(pitch)));
        // An accent cut off completely would make both pictures equal; this check keeps that from
        // passing as "inside the line".
        QVERIFY2(!accent.isEmpty(), "no accent drawn");
        const QRect line(0, qFloor(top * scale + 0.01), memo->viewport()->width() * 2,
                         qCeil(pitch * scale - 0.01));
        QVERIFY2(line.contains(accent),
                 qPrintable(QStringLiteral("accent in rows %1 to %2, line in rows %3 to %4")
                                .arg(accent.top())
                                .arg(accent.bottom())
                                .arg(line.top())
                                .arg(line.bottom())));
    }

    // What the user pastes is what the box shows, non-breaking spaces included.
    void copyGivesTheTextAsShown_data() {
        // Each box is tried with the shortcut and with its menu, since the two ways of copying
        // could give different texts.
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Memo1, Ctrl+C") << "Memo1" << false;
        QTest::newRow("Memo2, Ctrl+C") << "Memo2" << false;
        QTest::newRow("Memo1, menu") << "Memo1" << true;
        QTest::newRow("Memo2, menu") << "Memo2" << true;
    }
    void copyGivesTheTextAsShown() {
        QFETCH(QString, box);
        QFETCH(bool, byMenu);
        // A no-break space in the class name as well as in the declaration, so the output has one
        // whichever of the two it shows.
        form_->Edit1->setText(QStringLiteral(u"T\u00A0Nom"));
        form_->Memo1->setPlainText(QStringLiteral(u"int\u00A0a\nchar b"));
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        // Emptied first, so that a copy that did nothing cannot pass with an earlier content.
        QGuiApplication::clipboard()->clear();
        auto *memo = form_->findChild<QWidget *>(box);
        memo->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        if (byMenu) {
            // The caller owns the menu that createStandardContextMenu() returns.
            const std::unique_ptr<QMenu> menu(box == QLatin1String("Memo1")
                                                  ? form_->Memo1->createStandardContextMenu()
                                                  : form_->Memo2->createStandardContextMenu());
            // Looks for the caption with the mnemonic removed as well, because the place of the
            // "&" may differ between the menus, and for its start only, because a shortcut may
            // follow it.
            for (QAction *action : menu->actions())
                if (action->text().startsWith(QStringLiteral("Co&pier")) ||
                    action->text().remove('&').startsWith(QStringLiteral("Copier")))
                    action->trigger();
        } else {
            QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        }
        // The declarations box's own plain text turns them into spaces.
        const QString shown =
            box == QLatin1String("Memo1")
                ? ToQString(ReadMemoText(*form_->Memo1)).replace(QStringLiteral("\r\n"), "\n")
                : form_->Memo2->toPlainText();
        // Makes sure that there is something to lose: if the shown text had no such space, the
        // comparison below would prove nothing about it.
        QVERIFY(shown.contains(QChar(0xA0)));
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);
    }

    // The clipboard keeps what was copied when the next run replaces the output.
    void copiedOutputOutlivesTheNextRun() {
        form_->Memo1->setPlainText(QStringLiteral("int Count"));
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        const QString copied = form_->Memo2->toPlainText();
        form_->Memo2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form_->Memo2, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form_->Memo2, Qt::Key_C, Qt::ControlModifier);
        form_->Memo1->setPlainText(QStringLiteral("bool Flag"));
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        // A second run, so the text is no longer even the one that the box held before its last
        // change.
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QVERIFY(form_->Memo2->toPlainText().contains(QStringLiteral("FFlag")));
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
        // Asks for the bytes by their MIME type too, the way another program would get them, and
        // expects UTF-8.
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")),
                 copied.toUtf8());
    }

    // The output box answers the keys and the mouse of a read-only text box.
    void outputSelectionByKeysAndMouse_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("selected");
        // The keys, one letter each: d Shift+Down, e Shift+End, r Shift+Right,
        // l Shift+Left, w Ctrl+Shift+Right, n Down, E End, h Shift+Home, k Ctrl+Shift+End.
        QTest::newRow("Shift+Down twice") << "dd"
                                          << "//---------------------------------------------------"
                                             "------------------------\nclass \n";
        QTest::newRow("Shift+End") << "e"
                                   << "//---------------------------------------------------------"
                                      "------------------";
        QTest::newRow("Shift+Right over the break") << "nEr"
                                                    << "\n";
        // Three steps right and one back leave two characters, so the selection must be able to
        // shrink.
        QTest::newRow("Shift+Right, Shift+Left") << "rrrl"
                                                 << "//";
        // Four times Down leads to the field, whose indentation counts as a word of its own.
        QTest::newRow("Ctrl+Shift+Right, a word") << "nnnnw"
                                                  << "    ";
        QTest::newRow("Shift+Home from the end") << "nnnnEh"
                                                 << "    int FCount;";
        // The Downs lead to the last closing brace. The text ends with a break after it, so the
        // selection up to the end takes in both.
        QTest::newRow("Ctrl+Shift+End from the last line") << "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
                                                              "k"
                                                           << "}\n";
    }
    void outputSelectionByKeysAndMouse() {
        QFETCH(QString, keys);
        QFETCH(QString, selected);
        // With the Standard style and no class name the output is the constant above, and the rows
        // are written for its lines.
        form_->Memo1->setPlainText(QStringLiteral("int Count"));
        form_->RadioGroup1->SetItemIndex(1);
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        TOutputMemo *memo = form_->Memo2;
        QCOMPARE(memo->toPlainText(), kStandardCountWithoutClassName);
        memo->setFocus(Qt::TabFocusReason);
        for (QChar key : keys) {
            // Ties one letter of a row to a key press. Upper and lower case differ: "e" selects to
            // the end of the line, "E" just goes there.
            struct Press {
                char letter;
                Qt::Key key;
                Qt::KeyboardModifiers modifiers;
            };
            static const Press presses[] = {
                {'d', Qt::Key_Down, Qt::ShiftModifier},
                {'e', Qt::Key_End, Qt::ShiftModifier},
                {'r', Qt::Key_Right, Qt::ShiftModifier},
                {'l', Qt::Key_Left, Qt::ShiftModifier},
                {'w', Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier},
                {'n', Qt::Key_Down, Qt::NoModifier},
                {'E', Qt::Key_End, Qt::NoModifier},
                {'h', Qt::Key_Home, Qt::ShiftModifier},
                {'k', Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier},
            };
            // A letter that is not in the table presses nothing, so a slip in a row shows as a
            // wrong selection and not as an error of its own.
            for (const Press &press : presses)
                if (press.letter == key.toLatin1())
                    QTest::keyClick(memo, press.key, press.modifiers);
        }
        QCOMPARE(memo->selectedText(), selected);
        // Typing changes nothing; the selection stays.
        QTest::keyClicks(memo, QStringLiteral("xyz"));
        // Delete is tried with a selection in place, where an editable box would remove the
        // selected text.
        QTest::keyClick(memo, Qt::Key_Delete);
        QCOMPARE(memo->toPlainText(), kStandardCountWithoutClassName);
        QCOMPARE(memo->selectedText(), selected);
    }

    void outputSelectionByMouseAndScrolling() {
        QString many;
        // Enough declarations to make the output much higher than the box, without which there
        // would be nothing to scroll.
        for (int i = 0; i < 300; ++i) many += QStringLiteral("int Value%1\n").arg(i);
        form_->Memo1->setPlainText(many);
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        TOutputMemo *memo = form_->Memo2;
        QWidget *surface = memo->viewport();
        const int pitch = qRound(memo->Pitch());
        // The vertical middle of a line, counted from 0, so that rounding at the edge of a line
        // cannot make a click hit its neighbour.
        const auto lineMiddle = [memo, pitch](int line) {
            return qRound(memo->LineTop(static_cast<std::size_t>(line))) + pitch / 2;
        };
        // A double click selects a word; a drag from it goes on by whole words.
        QTest::mouseDClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(12, lineMiddle(1)));
        QCOMPARE(memo->selectedText(), QStringLiteral("class"));
        // A press and a drag with the button held select from line 2 to line 3.
        QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, QPoint(4, lineMiddle(2)));
        // Built by hand because the event has to say that the left button is held down: button()
        // is NoButton for a move, while buttons() carries the left one. The x of 2000 lies far
        // beyond the text, so the selection must stop at the end of the line.
        QMouseEvent move(QEvent::MouseMove, QPointF(2000, lineMiddle(3)),
                         surface->mapToGlobal(QPointF(2000, lineMiddle(3))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &move);
        QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, QPoint(2000, lineMiddle(3)));
        QCOMPARE(memo->selectedText(), QStringLiteral("{\nprivate:"));
        // Page Down scrolls by the lines in sight; Ctrl+End reaches the last line.
        QScrollBar *vertical = memo->verticalScrollBar();
        QCOMPARE(vertical->value(), 0);
        memo->setFocus(Qt::TabFocusReason);
        // Pressed twice: the first press may only move the caret within the lines in sight,
        // depending on how the box handles it.
        QTest::keyClick(memo, Qt::Key_PageDown);
        QTest::keyClick(memo, Qt::Key_PageDown);
        QVERIFY2(vertical->value() > 0, qPrintable(QString::number(vertical->value())));
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(vertical->value(), vertical->maximum());
        // The scroll bar counts in lines: with 20 in sight out of 100 the maximum would be 80, and
        // the two add up to all of them.
        QCOMPARE(vertical->maximum() + vertical->pageStep(), memo->blockCount());
        // A long line scrolls sideways instead of wrapping.
        form_->Memo2->setPlainText(QString(500, QLatin1Char('x')));
        // 500 characters without a break remain one line, whose excess shows as room on the
        // horizontal scroll bar.
        QCOMPARE(memo->blockCount(), 1);
        QVERIFY(memo->horizontalScrollBar()->maximum() > 0);
    }

    // A full stop is added when the last character comes after "." in the character table. "!" and
    // "," come before it and stay as they are, "/" comes right after it, and digits and letters
    // follow. An empty message has no last character and stays empty.
    void errorBoxAddsAFullStopAfterCharactersAboveTheDot_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Erreur"
                                << "Erreur.";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("full stop") << "Fin."
                                   << "Fin.";
        QTest::newRow("below the dot") << "Fin!"
                                       << "Fin!";
        QTest::newRow("comma") << "Fin,"
                               << "Fin,";
        QTest::newRow("slash") << "a/"
                               << "a/.";
        QTest::newRow("digit") << "code 7"
                               << "code 7.";
    }
    void errorBoxAddsAFullStopAfterCharactersAboveTheDot() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // Called without a run, so the message reaches the presenter with nothing but this rule
        // applied to it.
        application_.ShowErrorMessage(message);
        QCOMPARE(errors_.size(), std::size_t(1));
        QCOMPARE(errors_[0].text, shown);
    }

    // Guard() runs the function, turns what it throws into one message and returns false; it
    // returns true when nothing was thrown.
    void guardShowsEveryKindOfError() {
        QVERIFY(!application_.Guard([] { throw std::bad_alloc(); }));
        // A thrown int carries no text, so the message is empty, but it is still shown: the list
        // grows by one.
        QVERIFY(!application_.Guard([] { throw 42; }));
        QVERIFY(application_.Guard([] {}));
        // Two messages for three calls: the successful one reports nothing.
        QCOMPARE(errors_.size(), std::size_t(2));
        QCOMPARE(errors_[0].text, QStringLiteral("Mémoire insuffisante."));
        QCOMPARE(errors_[1].text, QString());
    }

    // A run over 100000 declarations has to finish, show the wait cursor while it works, and take
    // it away again.
    void largePasteGeneratesWithTheWaitCursor() {
        QString typed;
        for (int i = 0; i < 100000; ++i) typed += QStringLiteral("int Value%1;\n").arg(i);
        form_->Memo1->setPlainText(typed);
        form_->RadioGroup1->SetItemIndex(1);
        QList<int> cursorsSeen;
        // The click returns only after the run, so the cursor has to be looked at from inside it:
        // the signal comes while the output is being shown. -1 stands for no override cursor.
        connect(form_->Memo2, &TOutputMemo::textChanged, this, [&cursorsSeen] {
            cursorsSeen.push_back(
                QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1);
        });
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QVERIFY(errors_.empty());
        // 13 lines for each declaration: three in the class and five for each of its two methods.
        // 19 lines do not depend on their number, and the last 1 is the empty line after the final
        // break. For a single declaration that makes 33.
        QCOMPARE(form_->Memo2->blockCount(), 19 + 13 * 100000 + 1);
        QVERIFY(!cursorsSeen.isEmpty());
        // The first change of the output counts, since it is made while the user is still waiting.
        QCOMPARE(cursorsSeen.front(), int(Qt::WaitCursor));
        // An override cursor applies to the whole program, so one left behind would stay over
        // every window.
        QVERIFY(!QApplication::overrideCursor());
        // The window answers again.
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(form_->Button2->text(), QStringLiteral("<<"));
    }

    // The failure must be reported at the right line when it lies far down, and what came before
    // it must be shown.
    void errorInTheMiddleOfALargeRun() {
        QString typed;
        for (int i = 0; i < 100000; ++i)
            typed += i == 50000 ? QStringLiteral("int *;\n") : QStringLiteral("int a%1;\n").arg(i);
        form_->Memo1->setPlainText(typed);
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        QCOMPARE(errors_.size(), std::size_t(1));
        // Four lines open the class, then come 50000 good fields and the unfinished one of the
        // failing declaration; the last 1 is the empty line after the final break.
        QCOMPARE(form_->Memo2->blockCount(), 4 + 50001 + 1);
        QCOMPARE(form_->Memo1->document()->findBlockByNumber(50000).text(),
                 QStringLiteral("int *"));
        QCOMPARE(form_->Memo1->textCursor().selectedText(), QStringLiteral("int *"));
        // Blocks are counted from 0 like the loop above, so the failing line has the number 50000.
        QCOMPARE(form_->Memo1->textCursor().blockNumber(), 50000);
    }

    // Return and the Enter of the keypad are different keys for the toolkit, and the second one
    // carries a modifier, so both are tried on both buttons.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return on Générer") << "Button1" << int(Qt::Key_Return) << 0;
        QTest::newRow("keypad Enter on Générer")
            << "Button1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Return on >>") << "Button2" << int(Qt::Key_Return) << 0;
        QTest::newRow("keypad Enter on >>")
            << "Button2" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void enterPressesTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        form_->Edit1->setText(QStringLiteral("TSample"));
        form_->Memo1->setPlainText(QStringLiteral("int Count"));
        // The test looks the button up by name and gives it the focus without a click, since a
        // click would already press it.
        auto *pressed = form_->findChild<QPushButton *>(button);
        pressed->setFocus(Qt::TabFocusReason);
        QVERIFY2(QApplication::focusWidget() == pressed, qPrintable(FocusName()));
        QTest::keyClick(pressed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Each button must do its own work and not the other's: a run leaves the window narrow,
        // and the toggle leaves the output empty.
        if (button == QLatin1String("Button1")) {
            QCOMPARE(form_->Memo2->toPlainText(), CliOutput("TSample", "int Count"));
            QCOMPARE(form_->Button2->text(), QStringLiteral(">>"));
        } else {
            QCOMPARE(form_->Button2->text(), QStringLiteral("<<"));
            QCOMPARE(form_->frameGeometry().width(), 728);
            QVERIFY(form_->Memo2->toPlainText().isEmpty());
        }
    }

    // The counterpart of the test above: while a text box has the focus, neither form of Enter may
    // reach a button.
    void enterInTheBoxesPressesNoButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << 0;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void enterInTheBoxesPressesNoButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QTest::keyClicks(form_->Edit1, QStringLiteral("TSample"));
        // In the class name the key moves the focus to the declarations, so the typing goes on
        // there.
        QTest::keyClick(form_->Edit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY2(QApplication::focusWidget() == form_->Memo1, qPrintable(FocusName()));
        QCOMPARE(form_->Edit1->text(), QStringLiteral("TSample"));
        QTest::keyClicks(form_->Memo1, QStringLiteral("int a"));
        // In the declarations the same key has to break the line.
        QTest::keyClick(form_->Memo1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTest::keyClicks(form_->Memo1, QStringLiteral("int b"));
        QCOMPARE(form_->Memo1->toPlainText(), QStringLiteral("int a\nint b"));
        // No output and an unchanged toggle caption show that neither button was pressed on the
        // way.
        QVERIFY(form_->Memo2->toPlainText().isEmpty());
        QCOMPARE(form_->Button2->text(), QStringLiteral(">>"));
    }

    // The one test in which a real box opens, so that its font, icon, button and spacing can be
    // checked.
    void errorBoxIsDrawnAsThePlatformDrawsIt() {
        // Without a presenter the application opens its own box.
        application_.SetErrorPresenter(nullptr);
        OpenedBox seen;
        // Must come before the click: that call returns only when the box has been closed, and it
        // is this timer that closes it.
        ReadAndCloseTheBox(seen);
        form_->Memo1->setPlainText(QStringLiteral("int a\nint *"));
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        // application_ is shared by all tests, so the collecting presenter has to be put back;
        // otherwise the next error would open a modal box with nobody to close it.
        application_.SetErrorPresenter([this](const QString &title, const QString &text) {
            errors_.push_back({title, text});
        });

        QCOMPARE(seen.title, TApplication::Title());
        QCOMPARE(seen.text, QStringLiteral("Erreur de vérification d'étendue."));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        // The box must use the font of the window rather than a default of the platform.
        QCOMPARE(seen.fontFamily, form_->font().family());
        QCOMPARE(seen.fontPixelSize, form_->font().pixelSize());
        QCOMPARE(seen.buttonCount, 1);
        QCOMPARE(seen.buttonText.remove('&'), QStringLiteral("OK"));
        QCOMPARE(seen.buttonSize, QSize(75, 23));
        QVERIFY(!seen.buttonHasIcon);
        // The text keeps its distance from the edges of the box.
        QVERIFY2(seen.boxRect.adjusted(8, 8, -8, -8).contains(seen.textPlace),
                 qPrintable(QStringLiteral("text at %1,%2 %3x%4 in %5x%6")
                                .arg(seen.textPlace.x())
                                .arg(seen.textPlace.y())
                                .arg(seen.textPlace.width())
                                .arg(seen.textPlace.height())
                                .arg(seen.boxRect.width())
                                .arg(seen.boxRect.height())));
        // After OK the failing line is selected and the window goes on.
        QCOMPARE(form_->Memo1->textCursor().selectedText(), QStringLiteral("int *"));
        // A click that still works shows that no modal state was left behind.
        QTest::mouseClick(form_->Button2, Qt::LeftButton);
        QCOMPARE(form_->Button2->text(), QStringLiteral("<<"));
    }

    // The focus is lost in two ways: to another control of the same window, or with the whole
    // window. Edit1 has just the second row, because it is itself the control that takes the focus
    // in the first.
    void selectionShownOnlyWithTheFocus_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("deactivateWindow");
        QTest::newRow("Memo1, focus on Edit1") << "Memo1" << false;
        QTest::newRow("Memo2, focus on Edit1") << "Memo2" << false;
        QTest::newRow("Memo1, other window") << "Memo1" << true;
        QTest::newRow("Memo2, other window") << "Memo2" << true;
        QTest::newRow("Edit1, other window") << "Edit1" << true;
    }
    void selectionShownOnlyWithTheFocus() {
        QFETCH(QString, box);
        QFETCH(bool, deactivateWindow);
        form_->Edit1->setText(QStringLiteral("TSample"));
        form_->Memo1->setPlainText(QStringLiteral("int Count"));
        form_->Memo2->setPlainText(QStringLiteral("class TSample"));
        auto *selected = form_->findChild<QWidget *>(box);
        selected->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(selected, Qt::Key_A, Qt::ControlModifier);
        // The three boxes have no common way to ask for the selection. Memo1 is the one left after
        // the two checks, which is what allows the unchecked cast.
        const auto selectedText = [selected] {
            if (auto *edit = qobject_cast<QLineEdit *>(selected)) return edit->selectedText();
            if (auto *output = qobject_cast<TOutputMemo *>(selected)) return output->selectedText();
            return static_cast<QPlainTextEdit *>(selected)->textCursor().selectedText();
        };
        const QString text = selectedText();
        QVERIFY(!text.isEmpty());
        // The starting point has to hold, or the later check for a missing highlight would pass
        // with a selection that was never drawn.
        QVERIFY(ShowsSelection(selected));

        // A second top-level window. It is shown only in the rows that need it and goes away at
        // the end of the test.
        QWidget other;
        if (deactivateWindow) {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else {
            form_->Edit1->setFocus(Qt::OtherFocusReason);
        }
        QVERIFY(!selected->hasFocus());
        QVERIFY2(!ShowsSelection(selected), qPrintable(box));
        // Only the drawing may change: the selection itself has to survive the loss of focus.
        QCOMPARE(selectedText(), text);

        if (deactivateWindow) {
            form_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form_));
        } else {
            selected->setFocus(Qt::OtherFocusReason);
        }
        // The highlight must come back with the focus and without a new selection.
        QVERIFY2(selected->hasFocus(), qPrintable(FocusName()));
        QVERIFY2(ShowsSelection(selected), qPrintable(box));
    }

    // The complete list in its order is expected for both boxes, so an untranslated or an extra
    // entry fails. The read-only output offers nothing that would change its text.
    void contextMenusAreInFrench() {
        const std::unique_ptr<QMenu> memoMenu(form_->Memo1->createStandardContextMenu());
        QCOMPARE(
            ActionTexts(*memoMenu),
            QStringLiteral("Annuler|Rétablir|Couper|Copier|Coller|Supprimer|Tout sélectionner"));
        const std::unique_ptr<QMenu> outputMenu(form_->Memo2->createStandardContextMenu());
        QCOMPARE(ActionTexts(*outputMenu), QStringLiteral("Copier|Tout sélectionner"));
        const std::unique_ptr<QMenu> editMenu(form_->Edit1->createStandardContextMenu());
        QVERIFY2(ActionTexts(*editMenu).contains(QStringLiteral("Copier")),
                 qPrintable(ActionTexts(*editMenu)));
    }

    void windowAndTaskBarShowTheTitles() {
        QCOMPARE(form_->windowIconText(), TApplication::Title());
        // Opens a further window next to form_, the way the program does at its start; the icon is
        // read from that one.
        const std::unique_ptr<TForm1> shown = ShowMainWindow();
        const QIcon icon = shown->windowIcon();
        // Each size has to be present in the icon as such, so that the desktop need not scale
        // another one.
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                     qPrintable(QString::number(size)));
    }

    void versionAndHelpEndWithoutAWindow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("--version")
            << QStringList{"--version"} << QStringLiteral("brelvane " BRELVANE_VERSION "\n");
        QTest::newRow("-v") << QStringList{"-v"}
                            << QStringLiteral("brelvane " BRELVANE_VERSION "\n");
        QTest::newRow("--help") << QStringList{"--help"}
                                << QStringLiteral("Utilisation : brelvane [options]\n");
        // The value "fusion" belongs to the toolkit's option; the program must neither trip over
        // it nor miss the -h after it.
        QTest::newRow("-h after a toolkit option")
            << QStringList{"-style", "fusion", "-h"}
            << QStringLiteral("Utilisation : brelvane [options]\n");
    }
    void versionAndHelpEndWithoutAWindow() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        // Opening a window would fail in this environment, so exit code 0 with the expected text
        // shows that none was needed.
        const std::unique_ptr<QProcess> process(StartWithoutDisplay(arguments));
        QVERIFY(process->waitForFinished(20000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
        // Qt 6.8's own French texts put a no-break space before the colon
        // ("Utilisation : "), Qt 6.4's a space.
        const QString out = QString::fromUtf8(process->readAllStandardOutput())
                                .replace(QChar(0x00A0), QLatin1Char(' '));
        QVERIFY2(out.startsWith(expected), qPrintable(out));
        if (expected.startsWith(QLatin1String("Utilisation"))) {
            QVERIFY2(out.contains(QStringLiteral("  -h, --help     Affiche cette aide.\n")),
                     qPrintable(out));
            QVERIFY2(out.contains(QStringLiteral("  -v, --version  ")), qPrintable(out));
        }
        // Not even a warning is allowed here; scripts that read the version would show it to their
        // users.
        QCOMPARE(process->readAllStandardError(), QByteArray());
    }

    // The variable set to C.UTF-8 for each environment, "" for none: the
    // first of LC_ALL, LC_CTYPE and LANG that is set and not empty decides.
    void utf8LocaleVariableOfEachEnvironment_data() {
        // A plain locale is answered with LC_CTYPE unless LC_ALL is what makes it plain. LC_ALL
        // overrules LC_CTYPE, so in that case it has to be replaced itself.
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing set") << QStringList{} << QStringLiteral("LC_CTYPE");
        QTest::newRow("LANG=C") << QStringList{"LANG=C"} << QStringLiteral("LC_CTYPE");
        QTest::newRow("LANG=POSIX") << QStringList{"LANG=POSIX"} << QStringLiteral("LC_CTYPE");
        // An empty LC_ALL counts as not set, so LANG decides, and setting LC_CTYPE is enough.
        QTest::newRow("empty LC_ALL, LANG=C")
            << QStringList{"LC_ALL=", "LANG=C"} << QStringLiteral("LC_CTYPE");
        QTest::newRow("LC_CTYPE=C before a French LANG")
            << QStringList{"LC_CTYPE=C", "LANG=fr_FR.UTF-8"} << QStringLiteral("LC_CTYPE");
        QTest::newRow("LC_ALL=C") << QStringList{"LC_ALL=C"} << QStringLiteral("LC_ALL");
        QTest::newRow("LC_ALL=POSIX before a French LANG")
            << QStringList{"LC_ALL=POSIX", "LANG=fr_FR.UTF-8"} << QStringLiteral("LC_ALL");
        QTest::newRow("LANG=fr_FR.UTF-8") << QStringList{"LANG=fr_FR.UTF-8"} << QString();
        QTest::newRow("LC_ALL=C.UTF-8") << QStringList{"LC_ALL=C.UTF-8"} << QString();
        QTest::newRow("a French LC_CTYPE before LANG=C")
            << QStringList{"LC_CTYPE=fr_FR.UTF-8", "LANG=C"} << QString();
        QTest::newRow("a French LC_ALL before LC_CTYPE=C")
            << QStringList{"LC_ALL=fr_FR.UTF-8", "LC_CTYPE=C"} << QString();
        // The value begins with a C but is not "C", so the whole value must be compared and not
        // its first letter.
        QTest::newRow("LANG=Czech, not C") << QStringList{"LANG=Cs"} << QString();
    }
    void utf8LocaleVariableOfEachEnvironment() {
        QFETCH(QStringList, environment);
        QFETCH(QString, expected);
        // Takes the place of the real environment, so the rows need not change the variables of
        // the test process.
        std::map<std::string, std::string> values;
        for (const QString &item : environment)
            values[item.section(QLatin1Char('='), 0, 0).toStdString()] =
                item.section(QLatin1Char('='), 1).toStdString();
        const char *variable = Utf8LocaleVariable([&values](const char *name) -> const char * {
            const auto found = values.find(name);
            // Null for a variable that is not set and "" for one set to nothing, the difference
            // that getenv() makes. The pointers stay valid because the map does not change during
            // the call.
            return found == values.end() ? nullptr : found->second.c_str();
        });
        QCOMPARE(QString::fromLatin1(variable ? variable : ""), expected);
    }

    // Started in the C locale, the program takes C.UTF-8 before the toolkit
    // reads the locale: Qt 6.8 warns otherwise. Both starts are checked: the
    // version without a display and the window's start with -platform offscreen.
    void plainLocalesStartWithoutAWarning_data() {
        QTest::addColumn<QStringList>("locale");
        // The empty list still removes the locale variables of the test's environment; it is not
        // the same as giving no list.
        QTest::newRow("no locale variable") << QStringList{};
        QTest::newRow("LANG=C") << QStringList{"LANG=C"};
        QTest::newRow("LC_ALL=POSIX") << QStringList{"LC_ALL=POSIX"};
        QTest::newRow("LC_ALL=C, LANG=C.UTF-8") << QStringList{"LC_ALL=C", "LANG=C.UTF-8"};
    }
    void plainLocalesStartWithoutAWarning() {
        QFETCH(QStringList, locale);
        const std::unique_ptr<QProcess> version(StartWithoutDisplay({"--version"}, locale));
        QVERIFY(version->waitForFinished(20000));
        QCOMPARE(version->readAllStandardOutput(), QByteArray("brelvane " BRELVANE_VERSION "\n"));
        QCOMPARE(version->readAllStandardError(), QByteArray());
        // The unknown option makes the program end by itself after the toolkit has started; a
        // normal start would keep its window open until the timeout.
        const std::unique_ptr<QProcess> window(
            StartWithoutDisplay({QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                 QStringLiteral("--inconnue")},
                                locale));
        QVERIFY(window->waitForFinished(20000));
        // The toolkit may say more (XDG_RUNTIME_DIR unset), but nothing of the locale.
        const QString err = QString::fromUtf8(window->readAllStandardError());
        // The program's own message has to come last, which leaves room for what the toolkit may
        // say before it.
        QVERIFY2(err.endsWith(QStringLiteral("brelvane: Option inconnue \"inconnue\".\n")),
                 qPrintable(err));
        QVERIFY2(!err.contains(QStringLiteral("locale"), Qt::CaseInsensitive), qPrintable(err));
    }

    // Without a display only a toolkit given -platform offscreen gets as far
    // as reading the program's own options.
    void toolkitOptionsReachTheToolkit() {
        // The unknown option comes after the toolkit's own, so the message about it proves that
        // the program read its options with the toolkit running.
        const std::unique_ptr<QProcess> process(StartWithoutDisplay(
            {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style"),
             QStringLiteral("fusion"), QStringLiteral("--inconnue")}));
        QVERIFY(process->waitForFinished(20000));
        QCOMPARE(process->exitCode(), 0);
        const QString err = QString::fromUtf8(process->readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("brelvane: Option inconnue \"inconnue\".")),
                 qPrintable(err));
        // "-style" must have been taken out by the toolkit before; if it were left, it would turn
        // up in the message as another unknown option.
        QVERIFY2(!err.contains(QStringLiteral("style")), qPrintable(err));
    }

    // 32 MB is too little for showing the cleaned declarations of the failed
    // run: the box comes all the same, where showing them while the error
    // unwound ended the program.
    void runTooBigForMemoryShowsTheBoxAndTheWindowGoesOn_data() {
        // The first argument is the room in megabytes that the child leaves itself above what it
        // uses already; "semicolons" makes the cleaned declarations differ from the typed ones.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("the run too big for 256 MB") << QStringList{"256"};
        QTest::newRow("its display too big for 32 MB") << QStringList{"32", "semicolons"};
    }
    void runTooBigForMemoryShowsTheBoxAndTheWindowGoesOn() {
        QFETCH(QStringList, arguments);
#if defined(__SANITIZE_ADDRESS__)
        // This macro is how GCC tells that the sanitizer is on; Clang is asked through
        // __has_feature. That query sits in an #if of its own because a compiler without it could
        // not read the line.
        QSKIP("AddressSanitizer reserves more address space than any limit the test can set");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        QSKIP("AddressSanitizer reserves more address space than any limit the test can set");
#endif
#endif
        // The limit cannot be tried in this process: it would hold for the tests that follow as
        // well.
        QProcess child;
        child.start(QStringLiteral(OUT_OF_MEMORY_CHILD), arguments);
        // Allows two minutes, because the child fills its window with 300000 lines before the run
        // that fails.
        QVERIFY(child.waitForFinished(120000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const QString err = QString::fromUtf8(child.readAllStandardError());
        // A crash counts as a failure just like a wrong exit code; the message shows what the
        // child printed, with the check that did not hold.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(out + err));
        QVERIFY2(out.contains(QStringLiteral("box: Mémoire insuffisante.\n")), qPrintable(out));
        // The child prints this word only when all its checks held, those made after the error box
        // included.
        QVERIFY2(out.contains(QStringLiteral("usable\n")), qPrintable(out));
    }

    void titleComesFromTheExecutableName() {
        // The test program is ui_tests: cut at its first "." and lower-cased after the first
        // character.
        QCOMPARE(application_.Title(), QStringLiteral("ui_tests"));
    }

private:
    // Shared by all tests, so a test that changes its presenter has to put the collecting one
    // back.
    TApplication application_;
    std::vector<ShownError> errors_;
    // Owned by the fixture: created in init() and deleted in cleanup(). A test may use it but must
    // not delete it.
    TForm1 *form_ = nullptr;
};

// Makes the main() that calls initMain() first, then creates the application object and runs the
// slots. The .moc file is included below because the class with Q_OBJECT is defined in this source
// and not in a header.
QTEST_MAIN(TForm1Test)
#include "tform1_test.moc"
