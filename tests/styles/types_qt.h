// The types that the members of members.txt name, for a Qt 6 build.
#include <QList>
#include <QObject>
#include <QProperty>
#include <QString>
#include <QStringList>

using AnsiString = QString;
struct TStrings {
    QStringList lines;
};
