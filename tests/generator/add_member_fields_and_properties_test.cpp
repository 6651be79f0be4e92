/*
 * Checks the lines that the field step appends for one member line: its private field, its three
 * event fields and its published properties. Add and AddTo split the line and pass the split to
 * AddMemberFieldsAndProperties, which writes to the three lists of an Appended. A table run
 * through verifyMember covers the C++Builder output. Further tests cover lines that append
 * nothing, leading spaces, the standard style, characters outside the basic plane and lists that
 * already hold text.
 */
#include "add_member_fields_and_properties.h"

#include <vector>

#include "brelvane/generate_class_text.h"
#include "collected_lines.h"
#include "test_text.h"

namespace brelvane {
namespace {

using testing::Lines;

// The fields, the event fields and the properties are kept apart because each kind forms a block
// of its own; a test can then see which block a line went to.
struct Appended {
    testing::CollectedLines output, eventFields, publishedBlock;
};

// The field step of one member line, from the split that the run makes of it.
void AddTo(Appended &lists, std::u16string_view memberLine,
           const GenerationStyle &style = kCppBuilderStyle) {
    // Named rather than temporary, so that the store is still alive while the step reads the
    // split.
    NameStore names;
    const bool builder = style == kCppBuilderStyle;
    AddMemberFieldsAndProperties(SplitMemberLine(memberLine, builder, names), builder, lists.output,
                                 lists.eventFields, lists.publishedBlock);
}

Appended Add(std::u16string_view memberLine, const GenerationStyle &style = kCppBuilderStyle) {
    Appended lists;
    AddTo(lists, memberLine, style);
    return lists;
}

// The field is given as a whole line because it keeps characters that the event and property names
// lose: "char **Buf" has the field "F*Buf" but the property "Buf".
struct MemberCase {
    std::u16string_view memberLine;
    std::u16string_view field;
    std::u16string_view event;  // named without the stars of the member
    std::u16string_view property;
    std::u16string_view eventName;  // the name in the three event properties
    // The whole published block, spelled out; when empty, built from property and eventName.
    std::vector<std::u16string_view> published = {};
};

// Checks one C++Builder member line against all three lists. When published is filled, property
// and eventName are not compared, because the function returns before it reaches them.
void verifyMember(const MemberCase &c) {
    SCOPED_TRACE(testing::Utf8(c.memberLine));
    const Appended lists = Add(c.memberLine);
    EXPECT_EQ(Lines({c.field}), lists.output.Text());
    EXPECT_EQ(Lines({c.event}), lists.eventFields.Text());
    if (!c.published.empty()) {
        std::u16string published;
        // Each line is closed with CR LF, the last one too, to match the text that CollectedLines
        // builds.
        for (std::u16string_view line : c.published) (published += line) += u"\r\n";
        EXPECT_EQ(published, lists.publishedBlock.Text());
        return;
    }
    // Builds the four published lines from the event name: for "Buf" the property itself, then
    // BeforeBufChange, OnBufChange and AfterBufChange. Each event property reads and writes its
    // field directly, without an accessor.
    const std::u16string n(c.eventName);
    EXPECT_EQ(Lines({c.property,
                     u"    __property TNotifyEvent Before" + n + u"Change = {read=FBefore" + n +
                         u"Change, write=FBefore" + n + u"Change};",
                     u"    __property TNotifyEvent On" + n + u"Change = {read=FOn" + n +
                         u"Change, write=FOn" + n + u"Change};",
                     u"    __property TNotifyEvent After" + n + u"Change = {read=FAfter" + n +
                         u"Change, write=FAfter" + n + u"Change};"}),
              lists.publishedBlock.Text());
}

// Here the first space parts the line, even when a star follows later. The field of a member with
// a star is the type, a space, "*F" and the rest without its first character: from "TStrings
// *Items" the star is dropped and "TStrings *FItems" comes out. With two spaces the dropped
// character is the second space, so the star stays behind the F. Without a star nothing is
// dropped, and "int  a" becomes "int F a". Property and event names lose their stars and spaces.
TEST(AddMemberFieldsAndProperties, AppendsFieldEventsAndPropertiesOfEachMemberLine) {
    const MemberCase cases[] = {
        {u"int Count",
         u"    int FCount;",
         u"    TNotifyEvent FBeforeCountChange, FOnCountChange, FAfterCountChange;",
         u"    __property int Count = {read=GetCount, write=SetCount};",
         u"Count",
         {u"    __property int Count = {read=GetCount, write=SetCount};",
          u"    __property TNotifyEvent BeforeCountChange = {read=FBeforeCountChange, "
          u"write=FBeforeCountChange};",
          u"    __property TNotifyEvent OnCountChange = {read=FOnCountChange, "
          u"write=FOnCountChange};",
          u"    __property TNotifyEvent AfterCountChange = {read=FAfterCountChange, "
          u"write=FAfterCountChange};"}},
        {u"TStrings *Items",
         u"    TStrings *FItems;",
         u"    TNotifyEvent FBeforeItemsChange, FOnItemsChange, FAfterItemsChange;",
         u"    __property TStrings* Items = {read=GetItems, write=SetItems};",
         u"Items",
         {u"    __property TStrings* Items = {read=GetItems, write=SetItems};",
          u"    __property TNotifyEvent BeforeItemsChange = {read=FBeforeItemsChange, "
          u"write=FBeforeItemsChange};",
          u"    __property TNotifyEvent OnItemsChange = {read=FOnItemsChange, "
          u"write=FOnItemsChange};",
          u"    __property TNotifyEvent AfterItemsChange = {read=FAfterItemsChange, "
          u"write=FAfterItemsChange};"}},
        {u"char **Buf", u"    char *F*Buf;",
         u"    TNotifyEvent FBeforeBufChange, FOnBufChange, FAfterBufChange;",
         u"    __property char* Buf = {read=GetBuf, write=SetBuf};", u"Buf"},
        {u"char* *Buf", u"    char *FBuf;",
         u"    TNotifyEvent FBeforeBufChange, FOnBufChange, FAfterBufChange;",
         u"    __property char* Buf = {read=GetBuf, write=SetBuf};", u"Buf"},
        {u"unsigned int Size", u"    unsigned Fint Size;",
         u"    TNotifyEvent FBeforeintSizeChange, FOnintSizeChange, FAfterintSizeChange;",
         u"    __property unsigned intSize = {read=GetintSize, write=SetintSize};", u"intSize"},
        {u"const char *Text", u"    const *Fhar *Text;",
         u"    TNotifyEvent FBeforecharTextChange, FOncharTextChange, FAftercharTextChange;",
         u"    __property const* charText = {read=GetcharText, write=SetcharText};", u"charText"},
        {u"int  a", u"    int F a;", u"    TNotifyEvent FBeforeaChange, FOnaChange, FAfteraChange;",
         u"    __property int a = {read=Geta, write=Seta};", u"a"},
        {u"TStrings  *Items", u"    TStrings *F*Items;",
         u"    TNotifyEvent FBeforeItemsChange, FOnItemsChange, FAfterItemsChange;",
         u"    __property TStrings* Items = {read=GetItems, write=SetItems};", u"Items"},
        {u"int Count ", u"    int FCount ;",
         u"    TNotifyEvent FBeforeCountChange, FOnCountChange, FAfterCountChange;",
         u"    __property int Count = {read=GetCount, write=SetCount};", u"Count"},
        {u"int ", u"    int F;", u"    TNotifyEvent FBeforeChange, FOnChange, FAfterChange;",
         u"    __property int = {read=Get, write=Set};", u""},
        {u"int *", u"    int *F;", u"    TNotifyEvent FBeforeChange, FOnChange, FAfterChange;",
         u"    __property int* = {read=Get, write=Set};", u""},
    };
    for (const MemberCase &c : cases) verifyMember(c);
}

// A star alone gives this step nothing to split at, so "int*p" leaves all three lists empty.
TEST(AddMemberFieldsAndProperties, MemberLineWithoutSpaceAppendsNothing) {
    for (std::u16string_view memberLine : {u"Count", u"*", u"", u"int*p"}) {
        SCOPED_TRACE(testing::Utf8(memberLine));
        const Appended lists = Add(memberLine);
        EXPECT_TRUE(lists.output.Empty());
        EXPECT_TRUE(lists.eventFields.Empty());
        EXPECT_TRUE(lists.publishedBlock.Empty());
    }
}

// Lines that begin with a space never come out of the clean-up; the pair of
// spaces around their empty property type is written as one, after the indent.
TEST(AddMemberFieldsAndProperties, PairOfSpacesAroundAnEmptyPartBecomesOne) {
    // The space at index 0 leaves an empty type. The field line is therefore the indent of four
    // spaces, the parting space and "Fx;", which makes five spaces in front.
    const Appended named = Add(u" x");
    EXPECT_EQ(Lines({u"     Fx;"}), named.output.Text());
    EXPECT_EQ(u"    __property x = {read=Getx, write=Setx};", named.publishedBlock[0]);
    // Here type and name are both empty, so three spaces would meet before the equals sign. One
    // pair becomes a single space, and two are left.
    EXPECT_EQ(u"    __property  = {read=Get, write=Set};", Add(u" ").publishedBlock[0]);
}

// Event fields and properties belong to C++Builder only. The field itself follows the same star
// rule in both styles.
TEST(AddMemberFieldsAndProperties, StandardStyleAppendsOnlyTheField) {
    const Appended lists = Add(u"TStrings *Items", kStandardStyle);
    EXPECT_EQ(Lines({u"    TStrings *FItems;"}), lists.output.Text());
    EXPECT_TRUE(lists.eventFields.Empty());
    EXPECT_TRUE(lists.publishedBlock.Empty());
}

// Dropping just one code unit would leave half of a surrogate pair in the field name, which is not
// valid UTF-16.
TEST(AddMemberFieldsAndProperties, PointerFieldDropsASurrogatePairWhole) {
    // U+1D400 after the first space is one character of two code units.
    const Appended lists = Add(u"int \U0001D400*x");
    // The whole character after the space goes, and the star behind it stays in the name, since
    // only one character is dropped.
    EXPECT_EQ(Lines({u"    int *F*x;"}), lists.output.Text());
    // A star at the very end is enough to make the member a pointer; the star remains after the x.
    const Appended plain = Add(u"int \U0001D400x*");
    EXPECT_EQ(Lines({u"    int *Fx*;"}), plain.output.Text());
}

// The step must only add to the lists, since the run calls it for one member line after another.
TEST(AddMemberFieldsAndProperties, AppendsAfterTheLinesAlreadyThere) {
    Appended lists;
    lists.output.Append(u"private:");
    lists.publishedBlock.Append(u"__published:");
    AddTo(lists, u"int a");
    AddTo(lists, u"int b");
    EXPECT_EQ(Lines({u"private:", u"    int Fa;", u"    int Fb;"}), lists.output.Text());
    // One heading and four published lines for each of the two members: 1 + 4 + 4 = 9. The second
    // member's lines therefore begin at index 1 + 4 = 5.
    EXPECT_EQ(9u, lists.publishedBlock.Count());
    EXPECT_EQ(u"__published:", lists.publishedBlock[0]);
    EXPECT_EQ(u"    __property int b = {read=Getb, write=Setb};", lists.publishedBlock[5]);
}

}  // namespace
}  // namespace brelvane
