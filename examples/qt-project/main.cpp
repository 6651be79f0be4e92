// Sets each member of the generated TSample and prints what it reads back,
// with the number of change signals it emitted.
#include <QCoreApplication>
#include <cstdio>

#include "TSample.h"

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    TSample sample;
    int changes = 0;
    QObject::connect(&sample, &TSample::countChanged, [&changes] { ++changes; });
    QObject::connect(&sample, &TSample::itemsChanged, [&changes] { ++changes; });
    QObject::connect(&sample, &TSample::nameChanged, [&changes] { ++changes; });
    TStrings items;
    sample.setCount(3);
    sample.setCount(3);
    sample.setItems(&items);
    sample.setName(QStringLiteral("Nom"));
    std::printf("count %d, items %s, name %s, %d changes\n", sample.count(),
                sample.items() == &items ? "set" : "wrong", qPrintable(sample.name()), changes);
    return sample.count() == 3 && sample.items() == &items && changes == 3 ? 0 : 1;
}
