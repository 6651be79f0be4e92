#include "run_application.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tapplication.h"
#include "unit1.h"

// The icon lives in a static library, whose resources are registered by hand.
static void RegisterResources() { Q_INIT_RESOURCE(resources); }

namespace brelvane::ui {
namespace {

// The toolkit ends the process when it cannot start, for instance without a
// display; the program still says why and ends with 0.
void EndOnFatalStartupMessage(QtMsgType type, const QMessageLogContext &, const QString &message) {
    std::fprintf(stderr, "brelvane : %s\n", qPrintable(message));
    if (type == QtFatalMsg) std::_Exit(0);
}

}  // namespace

std::unique_ptr<TForm1> ShowMainWindow() {
    RegisterResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/brelvane/icon.png")));
    auto form = std::make_unique<TForm1>();
    form->setWindowIcon(QApplication::windowIcon());
    form->show();
    return form;
}

int RunApplication(const char *programPath) noexcept {
    char fallbackName[] = "brelvane";
    char *arguments[] = {programPath ? const_cast<char *>(programPath) : fallbackName, nullptr};
    int argumentCount = 1;
    try {
        const QtMessageHandler previousHandler = qInstallMessageHandler(EndOnFatalStartupMessage);
        QApplication toolkit(argumentCount, arguments);
        qInstallMessageHandler(previousHandler);
        TApplication application;
        Application = &application;
        std::unique_ptr<TForm1> form;
        const bool started = application.Guard([&form] { form = ShowMainWindow(); });
        if (started) QApplication::exec();
        form.reset();
        Application = nullptr;
    } catch (...) {
        // Nothing can be shown without the toolkit; the program still ends normally.
    }
    return 0;
}

}  // namespace brelvane::ui
