/*
 * Checks the lines that the accessor step appends for one member line: the declarations and the
 * definitions of a getter and a setter, in C++Builder style and in standard style. Add and AddTo
 * split the raw line with SplitMemberLine, hand the split to AddMemberAccessors and gather the
 * result in the two lists of an Accessors. The tests compare those lists as whole texts or by line
 * index. They go from the full output, through the place where type and name part, to lines that
 * append nothing or raise a range error.
 */
#include "add_member_accessors.h"

#include "brelvane/exception.h"
#include "brelvane/generate_class_text.h"
#include "collected_lines.h"
#include "test_text.h"

namespace brelvane {
namespace {

using testing::Lines;

// One call of the step writes to both lists, declarations for the class body and definitions for
// the text behind it, so a test can check that they agree.
struct Accessors {
    testing::CollectedLines methodDeclarations, implementation;
};

// The accessor step of one member line, from the split that the run makes of it.
void AddTo(Accessors &lists, std::u16string_view memberLine, const GenerationStyle &style,
           std::u16string_view className = u"TSample") {
    // The store is a named local, so it lives until the accessor step has finished with the split
    // made from it.
    NameStore names;
    // The flag goes to the split and to the step alike; both must see the same style. A style that
    // does not compare equal to kCppBuilderStyle is handled as plain.
    const bool builder = style == kCppBuilderStyle;
    AddMemberAccessors(SplitMemberLine(memberLine, builder, names), className, builder,
                       lists.methodDeclarations, lists.implementation);
}

// Starts from empty lists, so the texts hold just what this one line appended. A test that needs
// earlier lines, or the lists after an exception, calls AddTo on lists of its own, since a throw
// here would lose them.
Accessors Add(std::u16string_view memberLine, const GenerationStyle &style,
              std::u16string_view className = u"TSample") {
    Accessors lists;
    AddTo(lists, memberLine, style, className);
    return lists;
}

const std::u16string kSeparator(kSeparatorLine);

// The Before event runs while the field still has its old value, On and After once it has the new
// one. Each call is guarded by a test of its event field, because an event without a handler must
// not be called.
TEST(AddMemberAccessors, BuilderStyleFiresTheThreeEventsAroundTheAssignment) {
    const Accessors lists = Add(u"int Count", kCppBuilderStyle);
    EXPECT_EQ(
        Lines({u"    int __fastcall GetCount();", u"    void __fastcall SetCount(int PCount);"}),
        lists.methodDeclarations.Text());
    EXPECT_EQ(Lines({kSeparator, u"int __fastcall TSample::GetCount()", u"{", u"return FCount;",
                     u"}", kSeparator, u"void __fastcall TSample::SetCount(int PCount)", u"{",
                     u"if (FBeforeCountChange) FBeforeCountChange(this);", u"FCount=PCount;",
                     u"if (FOnCountChange) FOnCountChange(this);",
                     u"if (FAfterCountChange) FAfterCountChange(this);", u"}"}),
              lists.implementation.Text());
}

TEST(AddMemberAccessors, StandardStyleWritesPlainAccessors) {
    const Accessors lists = Add(u"int Count", kStandardStyle);
    EXPECT_EQ(Lines({u"    int GetCount();", u"    void SetCount(int PCount);"}),
              lists.methodDeclarations.Text());
    EXPECT_EQ(
        Lines({kSeparator, u"int TSample::GetCount()", u"{", u"return FCount;", u"}", kSeparator,
               u"void TSample::SetCount(int PCount)", u"{", u"FCount=PCount;", u"}"}),
        lists.implementation.Text());
}

// With a star, the type is the text up to and including the first star and the name is the rest;
// without one, the first space parts them. Spaces left in either part are then dropped. So "const
// char *Text" gives the type "constchar*" and the name "Text", while "unsigned int Size" gives
// "unsigned" and "intSize".
TEST(AddMemberAccessors, SplitsAtTheFirstStarElseAtTheFirstSpace) {
    // Each pair holds the getter's declaration first and the setter's second, the order in which
    // the step appends them.
    struct SplitCase {
        std::u16string_view memberLine;
        std::u16string_view builderDeclarations[2];
        std::u16string_view standardDeclarations[2];
    };
    const SplitCase cases[] = {
        {u"AnsiString Name",
         {u"    AnsiString __fastcall GetName();",
          u"    void __fastcall SetName(AnsiString PName);"},
         {u"    AnsiString GetName();", u"    void SetName(AnsiString PName);"}},
        {u"TStrings *Items",
         {u"    TStrings* __fastcall GetItems();",
          u"    void __fastcall SetItems(TStrings* PItems);"},
         {u"    TStrings* GetItems();", u"    void SetItems(TStrings* PItems);"}},
        {u"TStrings  *Items",
         {u"    TStrings* __fastcall GetItems();",
          u"    void __fastcall SetItems(TStrings* PItems);"},
         {u"    TStrings* GetItems();", u"    void SetItems(TStrings* PItems);"}},
        {u"char **Buf",
         {u"    char* __fastcall Get*Buf();", u"    void __fastcall Set*Buf(char* P*Buf);"},
         {u"    char* Get*Buf();", u"    void Set*Buf(char* P*Buf);"}},
        {u"char* *Buf",
         {u"    char* __fastcall Get*Buf();", u"    void __fastcall Set*Buf(char* P*Buf);"},
         {u"    char* Get*Buf();", u"    void Set*Buf(char* P*Buf);"}},
        {u"unsigned int Size",
         {u"    unsigned __fastcall GetintSize();",
          u"    void __fastcall SetintSize(unsigned PintSize);"},
         {u"    unsigned GetintSize();", u"    void SetintSize(unsigned PintSize);"}},
        {u"const char *Text",
         {u"    constchar* __fastcall GetText();",
          u"    void __fastcall SetText(constchar* PText);"},
         {u"    constchar* GetText();", u"    void SetText(constchar* PText);"}},
        {u"int Count ",
         {u"    int __fastcall GetCount();", u"    void __fastcall SetCount(int PCount);"},
         {u"    int GetCount();", u"    void SetCount(int PCount);"}},
        {u"int ",
         {u"    int __fastcall Get();", u"    void __fastcall Set(int P);"},
         {u"    int Get();", u"    void Set(int P);"}},
        // Nothing before a star that no space precedes is dropped.
        {u"int*p",
         {u"    int* __fastcall Getp();", u"    void __fastcall Setp(int* Pp);"},
         {u"    int* Getp();", u"    void Setp(int* Pp);"}},
        {u"TStrings*Items",
         {u"    TStrings* __fastcall GetItems();",
          u"    void __fastcall SetItems(TStrings* PItems);"},
         {u"    TStrings* GetItems();", u"    void SetItems(TStrings* PItems);"}},
        {u"int a*b",
         {u"    inta* __fastcall Getb();", u"    void __fastcall Setb(inta* Pb);"},
         {u"    inta* Getb();", u"    void Setb(inta* Pb);"}},
        // Only the first star splits; a later one stays in the name, even at the end.
        {u"a *b*",
         {u"    a* __fastcall Getb*();", u"    void __fastcall Setb*(a* Pb*);"},
         {u"    a* Getb*();", u"    void Setb*(a* Pb*);"}},
        {u"*p",
         {u"    * __fastcall Getp();", u"    void __fastcall Setp(* Pp);"},
         {u"    * Getp();", u"    void Setp(* Pp);"}},
    };
    // Both styles run on the same line to show that the split does not depend on the style; the
    // expected texts differ only by __fastcall.
    for (const SplitCase &c : cases) {
        // The cases share two expectations, so only this trace tells which member line failed.
        SCOPED_TRACE(testing::Utf8(c.memberLine));
        EXPECT_EQ(Lines({c.builderDeclarations[0], c.builderDeclarations[1]}),
                  Add(c.memberLine, kCppBuilderStyle).methodDeclarations.Text());
        EXPECT_EQ(Lines({c.standardDeclarations[0], c.standardDeclarations[1]}),
                  Add(c.memberLine, kStandardStyle).methodDeclarations.Text());
    }
}

// The star belongs to the type alone: it shows in both signatures, but the field and the parameter
// are plain FItems and PItems.
TEST(AddMemberAccessors, PointerDefinitionsUseTheStarredType) {
    const Accessors lists = Add(u"TStrings *Items", kCppBuilderStyle);
    EXPECT_EQ(u"TStrings* __fastcall TSample::GetItems()", lists.implementation[1]);
    EXPECT_EQ(u"return FItems;", lists.implementation[3]);
    EXPECT_EQ(u"void __fastcall TSample::SetItems(TStrings* PItems)", lists.implementation[6]);
    EXPECT_EQ(u"FItems=PItems;", lists.implementation[9]);
}

// The scope operator is written even when no class name precedes it.
TEST(AddMemberAccessors, EmptyClassNameLeavesNothingBeforeTheScope) {
    const Accessors lists = Add(u"int Count", kCppBuilderStyle, u"");
    EXPECT_EQ(u"int __fastcall ::GetCount()", lists.implementation[1]);
    EXPECT_EQ(u"void __fastcall ::SetCount(int PCount)", lists.implementation[6]);
}

// Without a star or a space there is no place to split, and the line is passed over without an
// error.
TEST(AddMemberAccessors, LineWithoutStarOrSpaceAppendsNothing) {
    for (std::u16string_view memberLine : {u"", u"Count"}) {
        const Accessors lists = Add(memberLine, kCppBuilderStyle);
        EXPECT_TRUE(lists.methodDeclarations.Empty());
        EXPECT_TRUE(lists.implementation.Empty());
    }
}

// A star with nothing behind it is an error, whereas "int " with nothing behind its space still
// gives accessors named Get and Set.
TEST(AddMemberAccessors, StarAsLastCharacterRaisesRangeError) {
    for (std::u16string_view memberLine : {u"int *", u"TStrings*", u"*"}) {
        SCOPED_TRACE(testing::Utf8(memberLine));
        // Declared outside the try block so that the lists can be read after the throw. The line
        // put in first shows that earlier output survives.
        Accessors lists;
        lists.methodDeclarations.Append(u"    TSample();");
        try {
            AddTo(lists, memberLine, kCppBuilderStyle);
            // Without this line a call that neither throws nor appends would pass the checks
            // below.
            ADD_FAILURE() << "no range error";
        } catch (const ERangeError &error) {
            EXPECT_EQ(kRangeErrorMessage, error.Message());
            EXPECT_STREQ("Erreur de vérification d'étendue", error.what());
        }
        // The count is still that of the constructor line, so no half-written accessor is left in
        // either list.
        EXPECT_EQ(1u, lists.methodDeclarations.Count());
        EXPECT_TRUE(lists.implementation.Empty());
    }
}

}  // namespace
}  // namespace brelvane
