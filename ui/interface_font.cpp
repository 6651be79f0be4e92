#include "interface_font.h"

#include <QFile>
#include <QFontDatabase>

namespace brelvane::ui {
namespace {

const char *const kTahomaFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/fonts/truetype/wine/tahoma.ttf",
    "/usr/share/fonts/truetype/msttcorefonts/tahoma.ttf",
};

// A found file is registered without asking the system first: listing the
// installed families costs more than registering one file it may also have.
void RegisterTahoma() {
    for (const char *path : kTahomaFiles) {
        if (QFile::exists(QString::fromLatin1(path)) &&
            QFontDatabase::addApplicationFont(QString::fromLatin1(path)) >= 0)
            return;
    }
}

}  // namespace

QFont InterfaceFont() {
    static const bool registered = (RegisterTahoma(), true);
    (void)registered;
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

}  // namespace brelvane::ui
