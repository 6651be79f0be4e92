#include "tapplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <new>

#include "brelvane/brelvane.h"
#include "interface_font.h"
#include "memo_text.h"

namespace brelvane::ui {

TApplication *Application = nullptr;

namespace {

constexpr QSize kButtonSize{75, 23};

}  // namespace

void TApplication::ShowErrorBox(const QString &title, const QString &text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // A box is a window of its own, which takes no font from its parent.
    box.setFont(InterfaceFont());
    if (QAbstractButton *ok = box.button(QMessageBox::Ok)) {
        // Some styles put a stock icon on dialog buttons; the error box's has its caption only.
        ok->setIcon(QIcon());
        const qreal scale = box.logicalDpiX() / 96.0;
        ok->setFixedSize(qRound(kButtonSize.width() * scale), qRound(kButtonSize.height() * scale));
    }
    box.exec();
}

TApplication::TApplication() : presenter_(ShowErrorBox) {}

QString TApplication::Title() {
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.isEmpty()) name = QStringLiteral("brelvane");
    name = name.section(QLatin1Char('.'), 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

void TApplication::SetErrorPresenter(ErrorPresenter presenter) {
    presenter_ = presenter ? std::move(presenter) : ErrorPresenter(ShowErrorBox);
}

void TApplication::ShowErrorMessage(const QString &message) {
    QString text = message;
    if (!text.isEmpty() && text.back().unicode() > u'.') text += QLatin1Char('.');
    presenter_(Title(), text);
}

bool TApplication::Guard(const std::function<void()> &handler) noexcept {
    try {
        try {
            handler();
            return true;
        } catch (const Exception &error) {
            ShowErrorMessage(ToQString(error.Message()));
        } catch (const std::bad_alloc &) {
            ShowErrorMessage(ToQString(kOutOfMemoryMessage));
        } catch (const std::exception &error) {
            ShowErrorMessage(QString::fromUtf8(error.what()));
        } catch (...) {
            ShowErrorMessage(QString());
        }
    } catch (...) {
        // The error box itself failed (memory is gone); the event loop goes on.
    }
    return false;
}

}  // namespace brelvane::ui
