// The types, macros and headers that the C++ member declarations of
// cpp_members.txt, real_forms.txt and random_cpp.sh name, for a Qt 6 build
// (given to the compiler by -include).
#ifndef BRELVANE_TYPES_CPP_H
#define BRELVANE_TYPES_CPP_H

#include <QAtomicInt>
#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QProperty>
#include <QRect>
#include <QRectF>
#include <QRegularExpression>
#include <QSet>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QVector>
#include <QWeakPointer>
#include <array>
#include <atomic>
#include <bitset>
#include <chrono>
#include <complex>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// QColor is Qt GUI's: a stand-in where only Qt Core is installed.
#if __has_include(<QColor>)
#include <QColor>
#else
struct QColor {
    QColor() = default;
    QColor(Qt::GlobalColor c) : color(c) {}
    Qt::GlobalColor color = Qt::black;
    bool operator==(const QColor &other) const { return color == other.color; }
};
#endif

// An annotation macro as thread-safety analysis headers define it.
#define GUARDED_BY(mutex)
#define PT_GUARDED_BY(mutex)

struct Foo {
    int value = 0;
    bool operator==(const Foo &other) const { return value == other.value; }
};
struct Bar {
    QString text;
    bool operator==(const Bar &other) const { return text == other.text; }
};
enum class Color { Red, Green, Blue };
enum Shape { Circle, Square };
enum class Level : unsigned char { Low, High };

namespace app {
struct Settings {
    int volume = 0;
    bool operator==(const Settings &other) const { return volume == other.volume; }
};
namespace detail {
enum class Mode { Off, On };
}  // namespace detail
}  // namespace app

template <typename T>
struct Box {
    T value{};
    bool operator==(const Box &other) const { return value == other.value; }
};
template <typename K, typename V>
struct Pair2 {
    K key{};
    V value{};
    bool operator==(const Pair2 &other) const { return key == other.key && value == other.value; }
};

struct FooDeleter {
    void operator()(Foo *foo) const { delete foo; }
};

// A type without "==", for NoEqualityTypes.
struct Handle {
    int id = 0;
};

class Widget : public QObject {
public:
    using QObject::QObject;
};

#endif
