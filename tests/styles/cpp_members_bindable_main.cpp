// Sets and reads back every member of cpp_members_bindable.txt in the qt
// style with Properties: QPropertyBindable, counting its NOTIFY signal, and
// binds each kind of property to a source that it must follow.
#include "Person.h"
#include "cpp_members_check.h"

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    Person p;
    using P = Person;

    // strcmp compares the characters of the label; == would compare two addresses.
    Expect(p.count() == 0 && p.name() == "start" && std::strcmp(p.label(), "label") == 0,
           "count, name, label", "initialised");
    Expect(p.ratio() > 0.49 && p.ratio() < 0.51 && p.fixed() == 3 && p.b() == nullptr &&
               p.color() == Color::Red && p.enabled(),
           "ratio, fixed, b, color, enabled", "initialised");

    // Two arrays with addresses of their own, since Same() compares the pointers. The casts below
    // make both arguments const char *; as arrays of 6 and 7 characters they would give Value two
    // conflicting types.
    static const char first[] = "first", second[] = "second";
    int x = 0, y = 0;
    CheckMember("count", p, &P::setCount, &P::count, &P::countChanged, 1, 2);
    CheckMember("name", p, &P::setName, &P::name, &P::nameChanged, QString("un"), QString("deux"));
    CheckMember("label", p, &P::setLabel, &P::label, &P::labelChanged,
                static_cast<const char *>(first), static_cast<const char *>(second));
    CheckMember("flags", p, &P::setFlags, &P::flags, &P::flagsChanged, 7u, 8u);
    // 1LL << 40 does not fit in 32 bits, so a narrower field or parameter would fail to read it
    // back.
    CheckMember("big", p, &P::setBig, &P::big, &P::bigChanged, 1LL << 40, 2LL);
    CheckMember("table", p, &P::setTable, &P::table, &P::tableChanged,
                std::map<int, std::string>{{1, "one"}}, std::map<int, std::string>{{2, "two"}});
    CheckMember("ratio", p, &P::setRatio, &P::ratio, &P::ratioChanged, 2.5, 3.5);
    CheckMember("a", p, &P::setA, &P::a, &P::aChanged, 10, 11);
    CheckMember("b", p, &P::setB, &P::b, &P::bChanged, &x, &y);
    CheckMember("hash", p, &P::setHash, &P::hash, &P::hashChanged, QHash<QString, int>{{"a", 1}},
                QHash<QString, int>{{"b", 2}});
    CheckMember("color", p, &P::setColor, &P::color, &P::colorChanged, Color::Green, Color::Blue);
    CheckMember("maybe", p, &P::setMaybe, &P::maybe, &P::maybeChanged, std::optional<int>(1),
                std::optional<int>());
    // enabled starts as true, so false has to come first to count as a new value.
    CheckMember("enabled", p, &P::setEnabled, &P::enabled, &P::enabledChanged, false, true);

    // A binding gives its value, follows its source and notifies; the setter replaces it.
    {
        QProperty<int> source(1);
        // A counter of its own, from 0: the signals of CheckMember above do not count here.
        const auto count = Watch(p, &P::countChanged);
        // Setting the binding changes count from 2 to 10, the first signal; source = 2 then gives
        // 20, the second.
        p.bindableCount().setBinding([&] { return source.value() * 10; });
        Expect(p.count() == 10, "count", "the binding gives its value");
        source = 2;
        Expect(p.count() == 20 && *count == 2, "count",
               "the binding follows its source and notifies");
        // Setting a plain value removes the binding, so source = 3 must leave 5 and not give 30.
        p.setCount(5);
        source = 3;
        Expect(p.count() == 5, "count", "the setter replaces the binding");
    }
    {
        // A type with a top-level comma, declared through its alias.
        QProperty<int> key(1);
        p.bindableTable().setBinding([&] {
            return std::map<int, std::string>{{key.value(), "k"}};
        });
        // The map is built anew from the key, so the entry for 1 is gone and the size stays 1.
        key = 4;
        Expect(p.table().count(4) == 1 && p.table().size() == 1, "table", "the binding follows");
        QProperty<QString> text(QString("a"));
        p.bindableName().setBinding([&] { return text.value() + "!"; });
        text = QString("b");
        Expect(p.name() == "b!", "name", "the binding follows");
        QProperty<double> half(1.0);
        p.bindableRatio().setBinding([&] { return half.value() / 2; });
        // 5.0 / 2 gives 2.5; the range avoids comparing floating-point values with ==.
        half = 5.0;
        Expect(p.ratio() > 2.49 && p.ratio() < 2.51, "ratio", "the binding follows");
        // One property bound to another of the same object.
        p.bindableA().setBinding([&] { return p.count() + 1; });
        // Reading p.count() inside the binding makes it a dependency, so 41 gives 42 without a
        // call to setA().
        p.setCount(41);
        Expect(p.a() == 42, "a", "the binding follows another property");
    }
    // Goes over the class's own properties, so a new member is checked here without being named.
    for (int i = p.metaObject()->propertyOffset(); i < p.metaObject()->propertyCount(); ++i) {
        const QMetaProperty property = p.metaObject()->property(i);
        Expect(property.isBindable() == !property.isConstant(), property.name(),
               "BINDABLE but for a constant");
    }
    // fixed has neither WRITE nor NOTIFY, which is why no CheckMember call covers it.
    CheckProperty(p, "fixed", false, true);
    return Report();
}
