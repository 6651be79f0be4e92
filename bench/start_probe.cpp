// Starts a window, ends as soon as it has been painted once. Built twice:
// with the application and the main window of brelvane, set up as the program
// sets them up, and with one empty Qt window in a bare application.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <memory>

#ifdef PROBE_BRELVANE
#include "run_application.h"
#include "tapplication.h"
#include "unit1.h"
#endif

namespace {

class QuitOnFirstPaint : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) QCoreApplication::quit();
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char **argv) {
    QApplication toolkit(argc, argv);
    QuitOnFirstPaint quitOnFirstPaint;
#ifdef PROBE_BRELVANE
    brelvane::ui::SetUpApplication(toolkit);
    brelvane::ui::TApplication application;
    brelvane::ui::Application = &application;
    std::unique_ptr<QWidget> window = brelvane::ui::ShowMainWindow();
#else
    auto window = std::make_unique<QWidget>();
    window->resize(320, 547);
    window->show();
#endif
    window->installEventFilter(&quitOnFirstPaint);
    return QApplication::exec();
}
