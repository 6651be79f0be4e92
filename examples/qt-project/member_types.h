// The types that the members of declarations.txt name.
#pragma once

#include <QString>
#include <QStringList>

using AnsiString = QString;
struct TStrings {
    QStringList lines;
};
