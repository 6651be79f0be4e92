// Runs the window under an address-space limit of ROOM megabytes above what it
// uses, asks for a run too big for the room left, and checks that the error
// box says memory ran out and that the window then works as before. With
// "semicolons" the declarations need cleaning, so that showing the cleaned
// declarations needs memory too. Ends with 0 when every check holds; prints
// what it saw. Usage: ui_out_of_memory_child ROOM [semicolons]
#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "run_application.h"
#include "tapplication.h"
#include "tmemo.h"
#include "toutputmemo.h"
#include "unit1.h"
#include "utf8_locale.h"

namespace {

constexpr int kMemberLines = 300000;

int failures = 0;

void Check(bool holds, const char *what) {
    std::printf("%s%s\n", holds ? "" : "FAILED: ", what);
    if (!holds) ++failures;
}

// The address space the process uses now, from the kernel's own count.
long long AddressSpaceInUse() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    return statm.readAll().split(' ').value(0).toLongLong() * 4096;
}

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    brelvane::ui::TakeUtf8LocaleWhenPlain();
    QApplication toolkit(argc, argv);
    brelvane::ui::SetUpApplication(toolkit);
    brelvane::ui::TApplication application;
    brelvane::ui::Application = &application;
    brelvane::ui::TForm1 form;
    form.show();

    const QStringList arguments = QCoreApplication::arguments();
    const long long roomLeft = arguments.value(1).toLongLong() << 20;
    const bool semicolons = arguments.value(2) == QLatin1String("semicolons");
    QString typed;
    for (int i = 0; i < kMemberLines; ++i)
        typed += QStringLiteral("int Value%1").arg(i) + QLatin1String(semicolons ? ";\n" : "\n");
    form.Memo1->setPlainText(typed);
    typed.clear();
    QCoreApplication::processEvents();

    const long long inUse = AddressSpaceInUse();
    const rlimit limit{static_cast<rlim_t>(inUse + roomLeft),
                       static_cast<rlim_t>(inUse + roomLeft)};
    Check(roomLeft > 0 && inUse > 0 && setrlimit(RLIMIT_AS, &limit) == 0, "address space limited");

    QString boxText;
    QTimer boxWatch;
    QObject::connect(&boxWatch, &QTimer::timeout, [&boxWatch, &boxText] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) return;
        boxWatch.stop();
        boxText = box->text();
        box->buttons().front()->click();
    });
    boxWatch.start(20);
    form.Button1->click();
    std::printf("box: %s\n", qPrintable(boxText));
    Check(boxText == QStringLiteral("Mémoire insuffisante."), "the box says memory ran out");
    Check(!QApplication::overrideCursor(), "the wait cursor is gone");

    // The window goes on: a small run, then the toggle.
    form.Edit1->setText(QStringLiteral("TSample"));
    form.Memo1->setPlainText(QStringLiteral("int Count;"));
    form.Button1->click();
    Check(form.Memo1->toPlainText() == QStringLiteral("int Count"), "the declarations cleaned");
    Check(form.Memo2->toPlainText().contains(QStringLiteral("int __fastcall TSample::GetCount()")),
          "the class generated");
    form.Button2->click();
    Check(form.Button2->text() == QStringLiteral("<<"), "the toggle widens");
    if (failures == 0) std::printf("usable\n");
    return failures == 0 ? 0 : 1;
}
