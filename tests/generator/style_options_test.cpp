// Each option of a style, one table each: the lines that the option changes
// for a member of a fundamental, a class, a pointer and a template type.
#include <array>
#include <initializer_list>
#include <vector>

#include "add_member_accessors.h"
#include "add_member_fields_and_properties.h"
#include "brelvane/generate_class_text.h"
#include "brelvane/style_file.h"
#include "collected_lines.h"
#include "test_text.h"

namespace brelvane {
namespace {

using testing::Lines;

// Owned text of the separator line, used both as an element of the expected lines and as a search
// string in generated output. It stands before a class head and before the definition of a
// constructor, destructor or accessor, so an expected block for kImplementation starts with it.
const std::u16string kSeparator(kSeparatorLine);

// The lines of one member in every section.
struct MemberSections {
    // One slot per section, indexed by the Section value itself, so a section that is added has to
    // stay below kSectionCount. The slots are kept apart so that a test can pick out the sections
    // it wants, whatever order the steps filled them in.
    std::array<testing::CollectedLines, kSectionCount> sections;

    // Stands in for the generator's own output: the member steps take this object as their target.
    // The section is a template argument, fixed at compile time, and the result is a reference, so
    // lines added through it stay in the slot. Inside the struct this name hides the
    // testing::Lines that builds expected text.
    template <Section section>
    testing::CollectedLines &Lines() {
        return sections[section];
    }
};

// Turns the text of a style file into a style. A parse error fails the test without stopping it:
// the message is read only when the check fails, so the error is present when it is dereferenced,
// and value_or then supplies a default style instead of reading an empty result. The comparisons
// that follow may fail as well, so look at the parse message first.
GenerationStyle StyleOf(std::string_view styleFile) {
    const StyleFileResult result = ParseStyleFile(styleFile, ".brelvane");
    EXPECT_FALSE(result.error) << result.error->Message();
    return result.style.value_or(GenerationStyle{});
}

// One row of an option's table. The member line is a view, so its characters must outlive the row,
// as those of a string literal do. The expected text is owned, because it is put together at run
// time from single lines.
struct OptionCase {
    std::u16string_view memberLine;
    std::u16string expected;
};

// The member steps of each member line in the style of `styleFile`, for a
// class T; the lines of the sections named, in that order.
void VerifyOption(std::string_view styleFile, std::initializer_list<Section> shown,
                  const std::vector<OptionCase> &cases) {
    // The texts are worked out once per style and then serve the split and both member steps of
    // each row, so the rows differ in nothing but the member line.
    const StyleTexts texts(StyleOf(styleFile));
    for (const OptionCase &c : cases) {
        // Rows share one EXPECT_EQ, so a failure would point to the same source line for each of
        // them. The trace adds the member line that failed.
        SCOPED_TRACE(testing::Utf8(c.memberLine));
        // The store and the sections are new for each row, so no name or line of one member
        // reaches the next. The store is passed to the split and declared before its result, so it
        // outlives that result.
        NameStore names;
        MemberSections lines;
        const MemberSplit member = SplitMemberLine(c.memberLine, SplitPartsOf(texts), names);
        // Both steps write to the same sections, so one comparison can cover an option that shows
        // in the fields as well as in the accessors. The class name T is what appears before the
        // :: in the expected definitions.
        AddMemberFieldsAndProperties(member, u"T", texts, lines);
        AddMemberAccessors(member, u"T", texts, lines);
        std::u16string text;
        // The texts are joined in the order of the list, which need not be the order of a finished
        // class, and the expected lines must follow the list. A section left out is not compared,
        // so a row that should pin down another section has to name it here.
        for (const Section section : shown) text += lines.sections[section].Text();
        EXPECT_EQ(testing::Printable(c.expected), testing::Printable(text));
    }
}

// The prefix takes the place of the standard F, so Count is stored in m_Count, while GetCount,
// SetCount and PCount are still built from the bare name. The implementation is shown too because
// both bodies must use the new field name. The asterisk stands by the name in the field, "TStrings
// *m_Items", but by the type in the accessors, "TStrings* T::GetItems()".
TEST(StyleOptions, FieldPrefixNamesTheFields) {
    VerifyOption(
        "BasedOnStyle: standard\nFieldPrefix: m_", {kFields, kImplementation},
        {
            {u"int Count",
             Lines({u"    int m_Count;", kSeparator, u"int T::GetCount()", u"{", u"return m_Count;",
                    u"}", kSeparator, u"void T::SetCount(int PCount)", u"{", u"m_Count=PCount;",
                    u"}"})},
            {u"AnsiString Name",
             Lines({u"    AnsiString m_Name;", kSeparator, u"AnsiString T::GetName()", u"{",
                    u"return m_Name;", u"}", kSeparator, u"void T::SetName(AnsiString PName)", u"{",
                    u"m_Name=PName;", u"}"})},
            {u"TStrings *Items",
             Lines({u"    TStrings *m_Items;", kSeparator, u"TStrings* T::GetItems()", u"{",
                    u"return m_Items;", u"}", kSeparator, u"void T::SetItems(TStrings* PItems)",
                    u"{", u"m_Items=PItems;", u"}"})},
            {u"QList<int> Values",
             Lines({u"    QList<int> m_Values;", kSeparator, u"QList<int> T::GetValues()", u"{",
                    u"return m_Values;", u"}", kSeparator, u"void T::SetValues(QList<int> PValues)",
                    u"{", u"m_Values=PValues;", u"}"})},
        });
}

// The three prefixes replace Get, Set and P and are put before the name exactly as written: get
// and Count give getCount, a_ and Count give a_Count. The declarations are enough here, since the
// getter, the setter and the parameter are all named in them.
TEST(StyleOptions, PrefixesNameTheAccessorsAndTheParameter) {
    VerifyOption(
        "BasedOnStyle: standard\nGetterPrefix: get\nSetterPrefix: put\nParameterPrefix: a_",
        {kMethodDeclarations},
        {
            {u"int Count", Lines({u"    int getCount();", u"    void putCount(int a_Count);"})},
            {u"AnsiString Name",
             Lines({u"    AnsiString getName();", u"    void putName(AnsiString a_Name);"})},
            {u"TStrings *Items",
             Lines({u"    TStrings* getItems();", u"    void putItems(TStrings* a_Items);"})},
            {u"QList<int> Values",
             Lines({u"    QList<int> getValues();", u"    void putValues(QList<int> a_Values);"})},
        });
}

// The base is qt because its names otherwise start in lower case; from standard, which keeps the
// capital anyway, the option would change nothing. The qt getter and parameter have no prefix, so
// both are plainly Count, and the field stays distinct through m_. The typed capital also reaches
// the property and the signal, CountChanged.
TEST(StyleOptions, NameCaseAsTypedKeepsTheFirstLetter) {
    VerifyOption(
        "BasedOnStyle: qt\nNameCase: AsTyped",
        {kFields, kQProperties, kMethodDeclarations, kSignals},
        {
            {u"int Count",
             Lines({u"    int m_Count{};",
                    u"    Q_PROPERTY(int Count READ Count WRITE setCount NOTIFY CountChanged)",
                    u"    int Count() const;", u"    void setCount(int Count);",
                    u"    void CountChanged();"})},
            {u"AnsiString Name",
             Lines({u"    AnsiString m_Name{};",
                    u"    Q_PROPERTY(AnsiString Name READ Name WRITE setName NOTIFY NameChanged)",
                    u"    AnsiString Name() const;", u"    void setName(const AnsiString &Name);",
                    u"    void NameChanged();"})},
            {u"TStrings *Items",
             Lines(
                 {u"    TStrings *m_Items{};",
                  u"    Q_PROPERTY(TStrings* Items READ Items WRITE setItems NOTIFY ItemsChanged)",
                  u"    TStrings* Items() const;", u"    void setItems(TStrings* Items);",
                  u"    void ItemsChanged();"})},
            {u"QList<int> Values", Lines({u"    QList<int> m_Values{};",
                                          u"    Q_PROPERTY(QList<int> Values READ Values WRITE "
                                          u"setValues NOTIFY ValuesChanged)",
                                          u"    QList<int> Values() const;",
                                          u"    void setValues(const QList<int> &Values);",
                                          u"    void ValuesChanged();"})},
        });
}

// The const follows the parameter list of the getter for all four types and leaves the setter
// alone. The return type stays a plain value, because returning by reference is an option of its
// own.
TEST(StyleOptions, ConstGettersQualifyTheGetter) {
    VerifyOption(
        "BasedOnStyle: standard\nConstGetters: true", {kMethodDeclarations},
        {
            {u"int Count",
             Lines({u"    int GetCount() const;", u"    void SetCount(int PCount);"})},
            {u"AnsiString Name",
             Lines({u"    AnsiString GetName() const;", u"    void SetName(AnsiString PName);"})},
            {u"TStrings *Items",
             Lines({u"    TStrings* GetItems() const;", u"    void SetItems(TStrings* PItems);"})},
            {u"QList<int> Values", Lines({u"    QList<int> GetValues() const;",
                                          u"    void SetValues(QList<int> PValues);"})},
        });
}

// The choice depends on the whole type, not on the class name in it. AnsiString and QList<int> are
// passed as const references, while int and TStrings* stay by value: the asterisk makes the last
// one a pointer, which is cheap to copy. The getters keep returning by value.
TEST(StyleOptions, ParameterPassingByConstReferenceForClassTypes) {
    VerifyOption(
        "BasedOnStyle: standard\nParameterPassing: ConstReference", {kMethodDeclarations},
        {
            {u"int Count", Lines({u"    int GetCount();", u"    void SetCount(int PCount);"})},
            {u"AnsiString Name",
             Lines({u"    AnsiString GetName();", u"    void SetName(const AnsiString &PName);"})},
            {u"TStrings *Items",
             Lines({u"    TStrings* GetItems();", u"    void SetItems(TStrings* PItems);"})},
            {u"QList<int> Values", Lines({u"    QList<int> GetValues();",
                                          u"    void SetValues(const QList<int> &PValues);"})},
        });
}

// The counterpart of ParameterPassing for the result, with the same division: AnsiString and
// QList<int> are returned by const reference, int and TStrings* by value. The const belongs to the
// returned type; the getter itself is not const-qualified here, and the setters still take values.
TEST(StyleOptions, GetterReturnByConstReferenceForClassTypes) {
    VerifyOption(
        "BasedOnStyle: standard\nGetterReturn: ConstReference", {kMethodDeclarations},
        {
            {u"int Count", Lines({u"    int GetCount();", u"    void SetCount(int PCount);"})},
            {u"AnsiString Name",
             Lines({u"    const AnsiString &GetName();", u"    void SetName(AnsiString PName);"})},
            {u"TStrings *Items",
             Lines({u"    TStrings* GetItems();", u"    void SetItems(TStrings* PItems);"})},
            {u"QList<int> Values", Lines({u"    const QList<int> &GetValues();",
                                          u"    void SetValues(QList<int> PValues);"})},
        });
}

// The guard must come before the assignment, as afterwards the two sides would be equal. It also
// makes the setter read the field, possibly before anything was stored there, so the fields gain
// {}: without it an int or a pointer could be compared while indeterminate. The {} goes by the
// style and not by the type, so AnsiString and QList<int> get it too. Without the guard a standard
// field is written as "int FCount;".
TEST(StyleOptions, EqualityGuardReturnsOnAnUnchangedValue) {
    VerifyOption(
        "BasedOnStyle: standard\nEqualityGuard: true", {kFields, kImplementation},
        {
            {u"int Count",
             Lines({u"    int FCount{};", kSeparator, u"int T::GetCount()", u"{", u"return FCount;",
                    u"}", kSeparator, u"void T::SetCount(int PCount)", u"{",
                    u"if (FCount == PCount) return;", u"FCount=PCount;", u"}"})},
            {u"AnsiString Name",
             Lines({u"    AnsiString FName{};", kSeparator, u"AnsiString T::GetName()", u"{",
                    u"return FName;", u"}", kSeparator, u"void T::SetName(AnsiString PName)", u"{",
                    u"if (FName == PName) return;", u"FName=PName;", u"}"})},
            {u"TStrings *Items",
             Lines({u"    TStrings *FItems{};", kSeparator, u"TStrings* T::GetItems()", u"{",
                    u"return FItems;", u"}", kSeparator, u"void T::SetItems(TStrings* PItems)",
                    u"{", u"if (FItems == PItems) return;", u"FItems=PItems;", u"}"})},
            {u"QList<int> Values",
             Lines({u"    QList<int> FValues{};", kSeparator, u"QList<int> T::GetValues()", u"{",
                    u"return FValues;", u"}", kSeparator, u"void T::SetValues(QList<int> PValues)",
                    u"{", u"if (FValues == PValues) return;", u"FValues=PValues;", u"}"})},
        });
}

// The attribute comes first in the declaration, before the return type, where C++ applies it to
// the function. The quotes belong to the style file and do not reach the output. The setter
// returns void and gets no attribute.
TEST(StyleOptions, GetterAttributesStandBeforeTheGetter) {
    VerifyOption(
        "BasedOnStyle: standard\nGetterAttributes: \"[[nodiscard]]\"", {kMethodDeclarations},
        {
            {u"int Count",
             Lines({u"    [[nodiscard]] int GetCount();", u"    void SetCount(int PCount);"})},
            {u"AnsiString Name", Lines({u"    [[nodiscard]] AnsiString GetName();",
                                        u"    void SetName(AnsiString PName);"})},
            {u"TStrings *Items", Lines({u"    [[nodiscard]] TStrings* GetItems();",
                                        u"    void SetItems(TStrings* PItems);"})},
            {u"QList<int> Values", Lines({u"    [[nodiscard]] QList<int> GetValues();",
                                          u"    void SetValues(QList<int> PValues);"})},
        });
}

// The noexcept takes the place after the parameter list, like a const qualifier, and goes to the
// getter alone. The setter's declaration is the same as without the option.
TEST(StyleOptions, NoexceptQualifiesTheGetter) {
    VerifyOption("BasedOnStyle: standard\nNoexcept: true", {kMethodDeclarations},
                 {
                     {u"int Count",
                      Lines({u"    int GetCount() noexcept;", u"    void SetCount(int PCount);"})},
                     {u"AnsiString Name", Lines({u"    AnsiString GetName() noexcept;",
                                                 u"    void SetName(AnsiString PName);"})},
                     {u"TStrings *Items", Lines({u"    TStrings* GetItems() noexcept;",
                                                 u"    void SetItems(TStrings* PItems);"})},
                     {u"QList<int> Values", Lines({u"    QList<int> GetValues() noexcept;",
                                                   u"    void SetValues(QList<int> PValues);"})},
                 });
}

// The convention belongs directly before the function name, after the complete return type, in
// getter and setter alike. Returning by const reference is switched on to cover the spacing: a
// reference joins the convention without a space, "&__stdcall GetName", while a pointer type keeps
// one, "TStrings* __stdcall GetItems".
TEST(StyleOptions, CallingConventionStandsBeforeEveryAccessorName) {
    VerifyOption(
        "BasedOnStyle: standard\nCallingConvention: __stdcall\nGetterReturn: ConstReference",
        {kMethodDeclarations},
        {
            {u"int Count", Lines({u"    int __stdcall GetCount();",
                                  u"    void __stdcall SetCount(int PCount);"})},
            {u"AnsiString Name", Lines({u"    const AnsiString &__stdcall GetName();",
                                        u"    void __stdcall SetName(AnsiString PName);"})},
            {u"TStrings *Items", Lines({u"    TStrings* __stdcall GetItems();",
                                        u"    void __stdcall SetItems(TStrings* PItems);"})},
            {u"QList<int> Values", Lines({u"    const QList<int> &__stdcall GetValues();",
                                          u"    void __stdcall SetValues(QList<int> PValues);"})},
        });
}

// Both options show inside the bodies: the two spaces go before the statements and not before the
// braces, and "FCount=PCount;" becomes "FCount = PCount;". The standard bodies used elsewhere in
// these tables have no indent at all, so a width of 2 is a visible change.
TEST(StyleOptions, IndentWidthAndSpacesFormatTheBodies) {
    VerifyOption(
        "BasedOnStyle: standard\nIndentWidth: 2\nSpacesAroundAssignment: true", {kImplementation},
        {
            {u"int Count",
             Lines({kSeparator, u"int T::GetCount()", u"{", u"  return FCount;", u"}", kSeparator,
                    u"void T::SetCount(int PCount)", u"{", u"  FCount = PCount;", u"}"})},
            {u"AnsiString Name",
             Lines({kSeparator, u"AnsiString T::GetName()", u"{", u"  return FName;", u"}",
                    kSeparator, u"void T::SetName(AnsiString PName)", u"{", u"  FName = PName;",
                    u"}"})},
            {u"TStrings *Items",
             Lines({kSeparator, u"TStrings* T::GetItems()", u"{", u"  return FItems;", u"}",
                    kSeparator, u"void T::SetItems(TStrings* PItems)", u"{", u"  FItems = PItems;",
                    u"}"})},
            {u"QList<int> Values",
             Lines({kSeparator, u"QList<int> T::GetValues()", u"{", u"  return FValues;", u"}",
                    kSeparator, u"void T::SetValues(QList<int> PValues)", u"{",
                    u"  FValues = PValues;", u"}"})},
        });
}

// A setter calls the Before handler while the field still holds the old value, and the On and
// After handlers once it holds the new one. Each call is preceded by a test of its own handler,
// since calling an unassigned event would go through a null pointer. The three fields share one
// declaration per member and are named from it, as in FBeforeCountChange for Count. With no
// equality guard in this style, the handlers also run when the same value is set again.
TEST(StyleOptions, BeforeOnAfterEventsFireAroundTheAssignment) {
    VerifyOption(
        "BasedOnStyle: standard\nEvents: BeforeOnAfter", {kEventFields, kImplementation},
        {
            {u"int Count",
             Lines(
                 {u"    TNotifyEvent FBeforeCountChange{}, FOnCountChange{}, FAfterCountChange{};",
                  kSeparator, u"int T::GetCount()", u"{", u"return FCount;", u"}", kSeparator,
                  u"void T::SetCount(int PCount)", u"{",
                  u"if (FBeforeCountChange) FBeforeCountChange(this);", u"FCount=PCount;",
                  u"if (FOnCountChange) FOnCountChange(this);",
                  u"if (FAfterCountChange) FAfterCountChange(this);", u"}"})},
            {u"AnsiString Name",
             Lines({u"    TNotifyEvent FBeforeNameChange{}, FOnNameChange{}, FAfterNameChange{};",
                    kSeparator, u"AnsiString T::GetName()", u"{", u"return FName;", u"}",
                    kSeparator, u"void T::SetName(AnsiString PName)", u"{",
                    u"if (FBeforeNameChange) FBeforeNameChange(this);", u"FName=PName;",
                    u"if (FOnNameChange) FOnNameChange(this);",
                    u"if (FAfterNameChange) FAfterNameChange(this);", u"}"})},
            {u"TStrings *Items",
             Lines(
                 {u"    TNotifyEvent FBeforeItemsChange{}, FOnItemsChange{}, FAfterItemsChange{};",
                  kSeparator, u"TStrings* T::GetItems()", u"{", u"return FItems;", u"}", kSeparator,
                  u"void T::SetItems(TStrings* PItems)", u"{",
                  u"if (FBeforeItemsChange) FBeforeItemsChange(this);", u"FItems=PItems;",
                  u"if (FOnItemsChange) FOnItemsChange(this);",
                  u"if (FAfterItemsChange) FAfterItemsChange(this);", u"}"})},
            {u"QList<int> Values",
             Lines({u"    TNotifyEvent FBeforeValuesChange{}, FOnValuesChange{}, "
                    u"FAfterValuesChange{};",
                    kSeparator, u"QList<int> T::GetValues()", u"{", u"return FValues;", u"}",
                    kSeparator, u"void T::SetValues(QList<int> PValues)", u"{",
                    u"if (FBeforeValuesChange) FBeforeValuesChange(this);", u"FValues=PValues;",
                    u"if (FOnValuesChange) FOnValuesChange(this);",
                    u"if (FAfterValuesChange) FAfterValuesChange(this);", u"}"})},
        });
}

// The setter reads the event fields, which start value-initialized but in a
// class of published properties (a component, zero-filled by the VCL).
TEST(StyleOptions, EventFieldsStartValueInitializedWithoutPublishedProperties) {
    // The braces are needed on each of the three names: an initializer applies to its own
    // declarator, so a single {} at the end would leave the first two fields uninitialized.
    const std::u16string initialized =
        Lines({u"    TNotifyEvent FBeforeCountChange{}, FOnCountChange{}, FAfterCountChange{};"});
    const std::u16string plain =
        Lines({u"    TNotifyEvent FBeforeCountChange, FOnCountChange, FAfterCountChange;"});
    // This file and the next name no base style, yet the event fields are expected, so the events
    // come from the style that a file without BasedOnStyle starts with. Neither None nor QProperty
    // makes the class a zero-filled component, hence the braces.
    VerifyOption("Properties: None", {kEventFields}, {{u"int Count", initialized}});
    VerifyOption("Properties: QProperty", {kEventFields}, {{u"int Count", initialized}});
    // The builder style needs no further option to have both events and published properties, so
    // its fields are expected without braces.
    VerifyOption("BasedOnStyle: builder", {kEventFields}, {{u"int Count", plain}});
    // The same combination reached from standard, which has no events of its own and so must be
    // given both options. It shows that the braces depend on the options in force and not on the
    // name of the base style.
    VerifyOption("BasedOnStyle: standard\nEvents: BeforeOnAfter\nProperties: Published",
                 {kEventFields}, {{u"int Count", plain}});
}

// The signal follows the assignment, so a slot that calls the getter already sees the new value.
// Unlike the events above, it needs a declaration among the signals but no field. Standard has no
// equality guard, so the signal goes out on each call of the setter, even for an unchanged value;
// the qt style further down has the guard in front.
TEST(StyleOptions, SignalIsEmittedAfterTheAssignment) {
    VerifyOption(
        "BasedOnStyle: standard\nEvents: Signal", {kSignals, kImplementation},
        {
            {u"int Count",
             Lines({u"    void CountChanged();", kSeparator, u"int T::GetCount()", u"{",
                    u"return FCount;", u"}", kSeparator, u"void T::SetCount(int PCount)", u"{",
                    u"FCount=PCount;", u"emit CountChanged();", u"}"})},
            {u"AnsiString Name",
             Lines({u"    void NameChanged();", kSeparator, u"AnsiString T::GetName()", u"{",
                    u"return FName;", u"}", kSeparator, u"void T::SetName(AnsiString PName)", u"{",
                    u"FName=PName;", u"emit NameChanged();", u"}"})},
            {u"TStrings *Items",
             Lines({u"    void ItemsChanged();", kSeparator, u"TStrings* T::GetItems()", u"{",
                    u"return FItems;", u"}", kSeparator, u"void T::SetItems(TStrings* PItems)",
                    u"{", u"FItems=PItems;", u"emit ItemsChanged();", u"}"})},
            {u"QList<int> Values",
             Lines({u"    void ValuesChanged();", kSeparator, u"QList<int> T::GetValues()", u"{",
                    u"return FValues;", u"}", kSeparator, u"void T::SetValues(QList<int> PValues)",
                    u"{", u"FValues=PValues;", u"emit ValuesChanged();", u"}"})},
        });
}

// The property keeps the typed name and refers to the accessors by name, so read= and write= must
// match the declared GetCount and SetCount exactly. The pointer type is written as in the
// accessors, with the asterisk at the type.
TEST(StyleOptions, PublishedPropertiesNameTheAccessors) {
    VerifyOption(
        "BasedOnStyle: standard\nProperties: Published", {kPublishedBlock},
        {
            {u"int Count", Lines({u"    __property int Count = {read=GetCount, write=SetCount};"})},
            {u"AnsiString Name",
             Lines({u"    __property AnsiString Name = {read=GetName, write=SetName};"})},
            {u"TStrings *Items",
             Lines({u"    __property TStrings* Items = {read=GetItems, write=SetItems};"})},
            {u"QList<int> Values",
             Lines({u"    __property QList<int> Values = {read=GetValues, write=SetValues};"})},
        });
}

// Standard emits no signals, so there is no NOTIFY part: it would name a member function that the
// class does not declare. The READ and WRITE names carry the standard prefixes, as Q_PROPERTY
// allows accessor names of its own for a property.
TEST(StyleOptions, QPropertyNamesTheAccessors) {
    VerifyOption(
        "BasedOnStyle: standard\nProperties: QProperty", {kQProperties},
        {
            {u"int Count", Lines({u"    Q_PROPERTY(int Count READ GetCount WRITE SetCount)"})},
            {u"AnsiString Name",
             Lines({u"    Q_PROPERTY(AnsiString Name READ GetName WRITE SetName)"})},
            {u"TStrings *Items",
             Lines({u"    Q_PROPERTY(TStrings* Items READ GetItems WRITE SetItems)"})},
            {u"QList<int> Values",
             Lines({u"    Q_PROPERTY(QList<int> Values READ GetValues WRITE SetValues)"})},
        });
}

// The bindable field receives the change signal as an argument of its macro and sends it by itself
// when the value changes. The setter is therefore a bare assignment, although the qt style
// otherwise adds a guard and an emit; an emit here would signal the change a second time. The
// extra bindableCount returns the address of the field, which converts to QBindable<int>, and the
// BINDABLE part of the property names that function.
TEST(StyleOptions, QPropertyBindableHasATrivialSetter) {
    // The fields are listed before the declarations to keep the property and its storage side by
    // side. In a finished Qt class the fields come last, after the signals.
    VerifyOption(
        "BasedOnStyle: qt\nProperties: QPropertyBindable",
        {kQProperties, kFields, kMethodDeclarations, kImplementation},
        {
            {u"int Count",
             Lines({u"    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged "
                    u"BINDABLE bindableCount)",
                    u"    Q_OBJECT_BINDABLE_PROPERTY(T, int, m_count, &T::countChanged)",
                    u"    int count() const;",
                    u"    void setCount(int count);",
                    u"    QBindable<int> bindableCount();",
                    kSeparator,
                    u"int T::count() const",
                    u"{",
                    u"    return m_count;",
                    u"}",
                    kSeparator,
                    u"void T::setCount(int count)",
                    u"{",
                    u"    m_count = count;",
                    u"}",
                    kSeparator,
                    u"QBindable<int> T::bindableCount()",
                    u"{",
                    u"    return &m_count;",
                    u"}"})},
            {u"AnsiString Name",
             Lines({u"    Q_PROPERTY(AnsiString name READ name WRITE setName NOTIFY nameChanged "
                    u"BINDABLE bindableName)",
                    u"    Q_OBJECT_BINDABLE_PROPERTY(T, AnsiString, m_name, &T::nameChanged)",
                    u"    AnsiString name() const;",
                    u"    void setName(const AnsiString &name);",
                    u"    QBindable<AnsiString> bindableName();",
                    kSeparator,
                    u"AnsiString T::name() const",
                    u"{",
                    u"    return m_name;",
                    u"}",
                    kSeparator,
                    u"void T::setName(const AnsiString &name)",
                    u"{",
                    u"    m_name = name;",
                    u"}",
                    kSeparator,
                    u"QBindable<AnsiString> T::bindableName()",
                    u"{",
                    u"    return &m_name;",
                    u"}"})},
            {u"TStrings *Items",
             Lines({u"    Q_PROPERTY(TStrings* items READ items WRITE setItems NOTIFY itemsChanged "
                    u"BINDABLE bindableItems)",
                    u"    Q_OBJECT_BINDABLE_PROPERTY(T, TStrings*, m_items, &T::itemsChanged)",
                    u"    TStrings* items() const;",
                    u"    void setItems(TStrings* items);",
                    u"    QBindable<TStrings*> bindableItems();",
                    kSeparator,
                    u"TStrings* T::items() const",
                    u"{",
                    u"    return m_items;",
                    u"}",
                    kSeparator,
                    u"void T::setItems(TStrings* items)",
                    u"{",
                    u"    m_items = items;",
                    u"}",
                    kSeparator,
                    u"QBindable<TStrings*> T::bindableItems()",
                    u"{",
                    u"    return &m_items;",
                    u"}"})},
            {u"QList<int> Values",
             Lines({u"    Q_PROPERTY(QList<int> values READ values WRITE setValues NOTIFY "
                    u"valuesChanged BINDABLE bindableValues)",
                    u"    Q_OBJECT_BINDABLE_PROPERTY(T, QList<int>, m_values, &T::valuesChanged)",
                    u"    QList<int> values() const;",
                    u"    void setValues(const QList<int> &values);",
                    u"    QBindable<QList<int>> bindableValues();",
                    kSeparator,
                    u"QList<int> T::values() const",
                    u"{",
                    u"    return m_values;",
                    u"}",
                    kSeparator,
                    u"void T::setValues(const QList<int> &values)",
                    u"{",
                    u"    m_values = values;",
                    u"}",
                    kSeparator,
                    u"QBindable<QList<int>> T::bindableValues()",
                    u"{",
                    u"    return &m_values;",
                    u"}"})},
        });
}

// In this style a name starts in lower case unless it follows a prefix that ends in a letter. So
// count after in gives inCount and after set gives setCount, while after _ or m_ it stays lower,
// as in _count and m_count. With no prefix the signal is countChanged.
TEST(StyleOptions, LowerFirstStartsAWordInLowerCaseAndFollowsAPrefixWithACapital) {
    // Both spellings must give the same lines: the case of the typed first letter has no influence
    // in this style.
    for (const std::u16string_view memberLine : {u"int count", u"int Count"}) {
        VerifyOption("BasedOnStyle: qt\nGetterPrefix: _\nParameterPrefix: in",
                     {kFields, kMethodDeclarations, kSignals},
                     {{memberLine,
                       Lines({u"    int m_count{};", u"    int _count() const;",
                              u"    void setCount(int inCount);", u"    void countChanged();"})}});
    }
    // First characters that are not changed in case. The é is not raised after set, giving setéte,
    // and the underscore of _x has no case, giving set_x. Both getters have no prefix and equal
    // the typed name.
    VerifyOption("BasedOnStyle: qt", {kMethodDeclarations},
                 {{u"QString éte",
                   Lines({u"    QString éte() const;", u"    void setéte(const QString &éte);"})},
                  {u"int _x", Lines({u"    int _x() const;", u"    void set_x(int _x);"})}});
}

// The label is written once, ahead of the constructor, and holds for the destructor and the
// accessors after it, while the field stays under private. This needs the whole class text,
// because the member steps used by the tables write no labels.
TEST(StyleOptions, AccessorAccessLabelsTheConstructorAndTheAccessors) {
    GenerationStyle style = kStandardStyle;
    style.AccessorAccess = AccessLevel::Public;
    const std::u16string output = GenerateClassText(u"T", u"int Count", style).output;
    // The output begins with a separator, so the search starts at position 1; from 0 it would find
    // that first one and leave an empty string. The next separator opens the first definition, so
    // the cut keeps just the class. The empty last element is the blank line between the class and
    // that separator.
    EXPECT_EQ(
        testing::Printable(Lines({kSeparator, u"class T", u"{", u"private:", u"    int FCount;",
                                  u"public:", u"    T();", u"    ~T();", u"    int GetCount();",
                                  u"    void SetCount(int PCount);", u"};", u""})),
        testing::Printable(output.substr(0, output.find(kSeparator, 1))));
}

// A whole Qt class, header and source in one text. The signals must precede the fields because a
// bindable field names its signal as a template argument in its own declaration, where a member
// declared further down is not yet known. The properties come together at the top, the accessors
// in pairs per member. In a setter the guard stands before the assignment and the emit after it,
// so setting an equal value sends no signal, and two objects connected to each other come to rest.
TEST(StyleOptions, QtStyleWritesAQObjectWithItsSignalsBeforeItsFieldsThenItsSource) {
    // The input separates the members by CR LF and ends both with a semicolon, the last one
    // without a line break. The semicolons must not end up in the names: Count; gives m_count and
    // Name; gives m_name.
    EXPECT_EQ(testing::Printable(
                  Lines({u"#pragma once",
                         u"",
                         u"#include <QObject>",
                         u"",
                         kSeparator,
                         u"class TSample : public QObject",
                         u"{",
                         u"    Q_OBJECT",
                         u"    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged)",
                         u"    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)",
                         u"public:",
                         u"    explicit TSample(QObject *parent = nullptr);",
                         u"    ~TSample() override;",
                         u"    int count() const;",
                         u"    void setCount(int count);",
                         u"    QString name() const;",
                         u"    void setName(const QString &name);",
                         u"signals:",
                         u"    void countChanged();",
                         u"    void nameChanged();",
                         u"private:",
                         u"    int m_count{};",
                         u"    QString m_name{};",
                         u"};",
                         u"#include \"TSample.h\"",
                         u"",
                         kSeparator,
                         u"TSample::TSample(QObject *parent)",
                         u"    : QObject(parent)",
                         u"{",
                         u"",
                         u"}",
                         kSeparator,
                         u"TSample::~TSample()",
                         u"{",
                         u"",
                         u"}",
                         kSeparator,
                         u"int TSample::count() const",
                         u"{",
                         u"    return m_count;",
                         u"}",
                         kSeparator,
                         u"void TSample::setCount(int count)",
                         u"{",
                         u"    if (m_count == count) return;",
                         u"    m_count = count;",
                         u"    emit countChanged();",
                         u"}",
                         kSeparator,
                         u"QString TSample::name() const",
                         u"{",
                         u"    return m_name;",
                         u"}",
                         kSeparator,
                         u"void TSample::setName(const QString &name)",
                         u"{",
                         u"    if (m_name == name) return;",
                         u"    m_name = name;",
                         u"    emit nameChanged();",
                         u"}"})),
              testing::Printable(
                  GenerateClassText(u"TSample", u"int Count;\r\nQString Name;", kQtStyle).output));
}

// The range error keeps the class head and the fields, whatever the order.
TEST(StyleOptions, RangeErrorKeepsTheHeadAndTheFieldsOfAQObject) {
    // The run belongs to the caller because the call ends in an exception and returns nothing. The
    // text written so far and the index of the failing line can be read from it afterwards.
    GenerationRun run;
    GenerationStyle split = kQtStyle;
    split.Declarations = DeclarationsStyle::Split;
    // The second line has a type and an asterisk but no name. Its field can still be written, as
    // the prefix alone, and the generation then ends with ERangeError.
    EXPECT_THROW(GenerateClassText(u"T", u"int Count\r\nint *", split, run), ERangeError);
    // Both fields are there, the nameless one as "int *m_{};", and they directly follow the head,
    // although in a finished class they come after the signals. The valid first member has no
    // property, accessor or signal here either, and the class is left without its closing brace.
    EXPECT_EQ(
        testing::Printable(Lines({kSeparator, u"class T : public QObject", u"{", u"    Q_OBJECT",
                                  u"private:", u"    int m_count{};", u"    int *m_{};"})),
        testing::Printable(run.output));
    EXPECT_EQ(1u, run.failedMemberLine);
}

}  // namespace
}  // namespace brelvane
