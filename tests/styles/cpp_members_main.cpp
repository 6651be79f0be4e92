// Sets and reads back every member of cpp_members.txt in the qt style's
// class, counting its NOTIFY signal.
#include "Person.h"
#include "cpp_members_check.h"

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    Person p;
    using P = Person;

    // The initialisers are kept on the fields.
    Expect(p.count() == 0 && p.ratio() > 0.49 && p.ratio() < 0.51, "count, ratio", "initialised");
    // label is compared by its characters, tag by its pointer: tag has no initialiser text and
    // must be null.
    Expect(std::strcmp(p.label(), "label") == 0 && p.tag() == nullptr, "label, tag", "initialised");
    Expect(p.fixed() == 3 && std::strcmp(p.motto(), "motto") == 0, "fixed, motto", "initialised");
    Expect(!p.ready() && p.enabled() && p.a() == 0 && p.b() == nullptr, "ready, enabled, a, b",
           "initialised");
    Expect(p.values() == QList<int>{1, 2, 3} && p.color() == Color::Red, "values, color",
           "initialised");
    // These fields have no initial value of their own to show, so zero, null and an empty optional
    // are expected rather than whatever memory held.
    Expect(p.bits() == 0 && p.commented() == 0 && p.foo() == nullptr && !p.maybe(),
           "bits, commented, foo, maybe", "value-initialised");

    // The pointer members are compared by address, so two separate arrays are needed; static_cast
    // gives both the one type that CheckMember deduces for Value.
    static const char first[] = "first", second[] = "second";
    // In each of these calls the first value must differ from the one the member holds at that
    // point, or the first signal would not come.
    CheckMember("count", p, &P::setCount, &P::count, &P::countChanged, 1, 2);
    CheckMember("name", p, &P::setName, &P::name, &P::nameChanged, QString("un"), QString("deux"));
    CheckMember("label", p, &P::setLabel, &P::label, &P::labelChanged,
                static_cast<const char *>(first), static_cast<const char *>(second));
    CheckMember("tag", p, &P::setTag, &P::tag, &P::tagChanged, static_cast<const char *>(first),
                static_cast<const char *>(second));
    CheckMember("flags", p, &P::setFlags, &P::flags, &P::flagsChanged, 7u, 8u);
    // Both values need more than 32 bits, one of them negative, so a cut to int or a lost sign
    // would show.
    CheckMember("big", p, &P::setBig, &P::big, &P::bigChanged, 1LL << 40, -(1LL << 41));
    CheckMember("table", p, &P::setTable, &P::table, &P::tableChanged,
                std::map<int, std::string>{{1, "one"}}, std::map<int, std::string>{{2, "two"}});
    CheckMember("scale", p, &P::setScale, &P::scale, &P::scaleChanged, 2.5f, 3.5f);
    CheckMember("ready", p, &P::setReady, &P::ready, &P::readyChanged, true, false);
    // 9 is 1001 in binary, so the member must keep at least four bits.
    CheckMember("bits", p, &P::setBits, &P::bits, &P::bitsChanged, 5u, 9u);
    CheckMember("cache", p, &P::setCache, &P::cache, &P::cacheChanged, 4, 5);
    int x = 0, y = 0;
    CheckMember("a", p, &P::setA, &P::a, &P::aChanged, 10, 11);
    CheckMember("b", p, &P::setB, &P::b, &P::bChanged, &x, &y);
    CheckMember("commented", p, &P::setCommented, &P::commented, &P::commentedChanged, 1, 2);
    CheckMember("unused", p, &P::setUnused, &P::unused, &P::unusedChanged, 1, 2);
    CheckMember("hash", p, &P::setHash, &P::hash, &P::hashChanged, QHash<QString, int>{{"a", 1}},
                QHash<QString, int>{{"b", 2}});
    CheckMember("precise", p, &P::setPrecise, &P::precise, &P::preciseChanged, 1.25L, 2.5L);
    CheckMember("guarded", p, &P::setGuarded, &P::guarded, &P::guardedChanged, 1, 2);
    // Both objects hold value 0, yet they must count as different: shared_ptr compares addresses,
    // not the objects.
    const auto one = std::make_shared<Foo>(), other = std::make_shared<Foo>();
    CheckMember("shared", p, &P::setShared, &P::shared, &P::sharedChanged, one, other);
    // Both must be alive during the call, since a QPointer to a destroyed object reads as null.
    QObject o1, o2;
    CheckMember("watched", p, &P::setWatched, &P::watched, &P::watchedChanged,
                QPointer<QObject>(&o1), QPointer<QObject>(&o2));
    CheckMember("color", p, &P::setColor, &P::color, &P::colorChanged, Color::Green, Color::Blue);
    // maybe starts empty, and an optional holding 0 is not equal to an empty one, so setting 0 has
    // to notify.
    CheckMember("maybe", p, &P::setMaybe, &P::maybe, &P::maybeChanged, std::optional<int>(0),
                std::optional<int>());
    // The top bit of 64: through a signed type this would come back negative.
    CheckMember("huge", p, &P::setHuge, &P::huge, &P::hugeChanged, 1ULL << 63, 1ULL);
    CheckMember("small", p, &P::setSmall, &P::small, &P::smallChanged, static_cast<signed char>(-3),
                static_cast<signed char>(4));
    // 300 does not fit in 8 bits, in contrast to the values for small above.
    CheckMember("shortish", p, &P::setShortish, &P::shortish, &P::shortishChanged,
                static_cast<short>(-300), static_cast<short>(300));
    CheckMember("vol", p, &P::setVol, &P::vol, &P::volChanged, 1, 2);
    // values starts as {1, 2, 3}, so the empty list is already a new value.
    CheckMember("values", p, &P::setValues, &P::values, &P::valuesChanged, QList<int>{},
                QList<int>{4});
    CheckMember("words", p, &P::setWords, &P::words, &P::wordsChanged,
                std::vector<std::string>{"w"}, std::vector<std::string>{"x", "y"});
    CheckMember("settings", p, &P::setSettings, &P::settings, &P::settingsChanged, app::Settings{1},
                app::Settings{2});
    CheckMember("enabled", p, &P::setEnabled, &P::enabled, &P::enabledChanged, false, true);

    // Floating-point members are compared with qFuzzyCompare.
    {
        // ratio has no CheckMember call above, so it still holds its initial 0.5 here.
        const auto count = Watch(p, &P::ratioChanged);
        p.setRatio(0.5);
        Expect(*count == 0, "ratio", "the initial value does not notify");
        // For doubles qFuzzyCompare allows a relative difference of about 1e-12; 1e-15 against 0.5
        // lies well below that.
        p.setRatio(0.5 + 1e-15);
        Expect(*count == 0, "ratio", "a fuzzily equal value does not notify");
        p.setRatio(1.5);
        Expect(*count == 1 && p.ratio() > 1.49 && p.ratio() < 1.51, "ratio",
               "another value notifies");
        const auto scales = Watch(p, &P::scaleChanged);
        // Relies on the CheckMember call for scale, which left it at 3.5.
        p.setScale(3.5f + 1e-7f);
        Expect(*scales == 0, "scale", "a fuzzily equal value does not notify");
    }

    // std::unique_ptr: the getter gives the pointer, the setter takes ownership.
    {
        const auto count = Watch(p, &P::fooChanged);
        auto owned = std::make_unique<Foo>();
        owned->value = 7;
        // Kept before the move, because owned is null afterwards; finding the same address in p
        // shows that the object was handed over, not copied.
        Foo *raw = owned.get();
        p.setFoo(std::move(owned));
        Expect(*count == 1 && p.foo() == raw && p.foo()->value == 7, "foo", "takes the object");
        // The Foo is destroyed with this call, so raw must not be used from here on.
        p.setFoo(nullptr);
        Expect(*count == 2 && p.foo() == nullptr, "foo", "releases it");
        p.setFoo(nullptr);
        Expect(*count == 2, "foo", "the same empty pointer does not notify");
    }

    // std::function: no equality guard, every set notifies.
    {
        // std::function has no == for two functions, so neither CheckMember nor an equality guard
        // in the setter can work with it.
        const auto count = Watch(p, &P::callbackChanged);
        int seen = 0;
        // p keeps this function after the block has ended, while seen is gone by then: it may be
        // called only inside the block.
        const std::function<void(int)> store = [&seen](int v) { seen = v; };
        p.setCallback(store);
        p.setCallback(store);
        Expect(*count == 2, "callback", "every set notifies");
        p.callback()(5);
        Expect(seen == 5, "callback", "the function reads back");
    }

    CheckProperty(p, "count", true, false);
    CheckProperty(p, "table", true, false);
    // foo has a setter that takes ownership, but its property is read-only for the meta-object
    // system; it still notifies.
    CheckProperty(p, "foo", false, false);
    CheckProperty(p, "fixed", false, true);
    CheckProperty(p, "motto", false, true);
    CheckProperty(p, "ready", true, false);
    CheckProperty(p, "enabled", true, false);
    // indexOfProperty() gives -1 for a name it does not know.
    Expect(p.metaObject()->indexOfProperty("public") < 0, "labels", "no property of a label");
    return Report();
}
