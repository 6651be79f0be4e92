// Writes every property of a generated QObject through its QMetaProperty:
// twice with one value, once with another, counting its NOTIFY signal, which
// must fire once, not again for the same value, then once more; and reads each
// value back. Prints "N passed, M failed".
#include <QCoreApplication>
#include <QMetaProperty>
#include <QVariant>
#include <cstdio>
#include <utility>

// connect() below is given a QMetaMethod found at run time, so the receiver must be a QObject with
// a declared slot; a lambda could not be passed there.
class NotifyCounter : public QObject {
    Q_OBJECT
public:
    int count = 0;
public slots:
    void notified() { ++count; }
};

// Two different values of the property's type.
std::pair<QVariant, QVariant> TwoValues(const QMetaProperty &property) {
    // Static, because the QVariants for TStrings* hold just the addresses: both objects must
    // outlive the call and stay distinct.
    static TStrings first, second;
    const QByteArray type = property.typeName();
    if (type == "int") return {QVariant(41), QVariant(42)};
    if (type == "double") return {QVariant(0.5), QVariant(1.5)};
    if (type == "bool") return {QVariant(true), QVariant(false)};
    if (type == "QString" || type == "AnsiString")
        return {QVariant(QString("un")), QVariant(QString("deux"))};
    if (type == "QList<int>")
        return {QVariant::fromValue(QList<int>{1, 2}), QVariant::fromValue(QList<int>{3})};
    if (type == "TStrings*") return {QVariant::fromValue(&first), QVariant::fromValue(&second)};
    // A type not listed gives two invalid QVariants, which the caller counts as a failure of "a
    // known type".
    return {};
}

int passed = 0, failed = 0;

void Expect(bool holds, const char *property, const char *what) {
    if (holds) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAILED: %s: %s\n", property, what);
    }
}

void CheckProperties(QObject &object) {
    const QMetaObject *meta = object.metaObject();
    // Starting at propertyOffset() leaves out inherited properties, such as QObject's objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const auto [one, other] = TwoValues(property);
        Expect(one.isValid(), property.name(), "a known type");
        Expect(property.hasNotifySignal(), property.name(), "a NOTIFY signal");
        // A new counter for each property: it starts at 0, and its destruction at the end of the
        // pass drops the connection.
        NotifyCounter counter;
        const QMetaMethod slot =
            counter.metaObject()->method(counter.metaObject()->indexOfSlot("notified()"));
        Expect(bool(QObject::connect(&object, property.notifySignal(), &counter, slot)),
               property.name(), "the signal connects");
        // write() stands left of &&, so the count is read after the signal. The first value must
        // differ from the property's initial one: an int that began at 41 would not notify here.
        Expect(property.write(&object, one) && counter.count == 1, property.name(),
               "a new value notifies once");
        Expect(property.read(&object) == one, property.name(), "the value reads back");
        Expect(property.write(&object, one) && counter.count == 1, property.name(),
               "the same value does not notify");
        Expect(property.write(&object, other) && counter.count == 2, property.name(),
               "another value notifies again");
        Expect(property.read(&object) == other, property.name(), "the other value reads back");
    }
}

int Report() {
    std::printf("%d passed, %d failed\n", passed, failed);
    // The result serves as the exit code of the program, 0 when nothing failed.
    return failed == 0 ? 0 : 1;
}
