// The checks of cpp_members.sh: each one counted, a failure printed with
// what it checked; Report() prints "N passed, M failed".
#pragma once

#include <QCoreApplication>
#include <QMetaProperty>
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>

inline int passed = 0, failed = 0;

inline void Expect(bool holds, const char *member, const char *what) {
    if (holds) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAILED: %s: %s\n", member, what);
    }
}

// Equality that -Wfloat-equal accepts for floating-point values.
template <typename T>
bool Same(const T &a, const T &b) {
    if constexpr (std::is_floating_point_v<T>)
        return !(a < b) && !(b < a);
    else
        return a == b;
}

// Counts the emissions of one signal of `object`.
template <typename Object, typename Signal>
std::shared_ptr<int> Watch(Object &object, Signal signal) {
    auto count = std::make_shared<int>(0);
    QObject::connect(&object, signal, [count] { ++*count; });
    return count;
}

// Sets `one`, `one` again and `other` through the setter, reading each back
// through the getter: the signal fires once, not for the equal value, then
// once more.
template <typename Object, typename Set, typename Get, typename Signal, typename Value>
void CheckMember(const char *member, Object &object, Set set, Get get, Signal signal,
                 const Value &one, const Value &other) {
    const auto count = Watch(object, signal);
    (object.*set)(one);
    Expect(*count == 1, member, "a new value notifies once");
    Expect(Same<Value>((object.*get)(), one), member, "the value reads back");
    (object.*set)(one);
    Expect(*count == 1, member, "the same value does not notify");
    (object.*set)(other);
    Expect(*count == 2, member, "another value notifies again");
    Expect(Same<Value>((object.*get)(), other), member, "the other value reads back");
}

// The Q_PROPERTY of `name`: its getter, setter and signal as its kind has them.
inline void CheckProperty(const QObject &object, const char *name, bool writable, bool constant) {
    const QMetaObject *meta = object.metaObject();
    const int index = meta->indexOfProperty(name);
    Expect(index >= 0, name, "a Q_PROPERTY");
    if (index < 0) return;
    const QMetaProperty property = meta->property(index);
    Expect(property.isReadable(), name, "READ");
    Expect(property.isWritable() == writable, name, writable ? "WRITE" : "no WRITE");
    Expect(property.isConstant() == constant, name, constant ? "CONSTANT" : "not CONSTANT");
    Expect(property.hasNotifySignal() == !constant, name, constant ? "no NOTIFY" : "NOTIFY");
}

inline int Report() {
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
