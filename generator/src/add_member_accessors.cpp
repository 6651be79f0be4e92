/*
 * Turns one member line into a getter and a setter. The line is split into a type and a name, then
 * the declarations go to one list and the definitions to the other. The split comes before the
 * first append, so a line that yields nothing or raises ERangeError leaves both lists as they
 * were. The C++Builder style adds __fastcall and the change events.
 */
#include "brelvane/add_member_accessors.h"

#include <optional>
#include <string>

#include "brelvane/exception.h"
#include "brelvane/generation_style.h"
#include "brelvane/text_operations.h"

namespace brelvane {
namespace {

struct AccessorSplit {
    std::u16string type;
    std::u16string name;
};

// Splits at the first star when the line holds one, else at the first space.
std::optional<AccessorSplit> SplitAccessor(std::u16string_view memberLine) {
    AccessorSplit split;
    const std::size_t star = memberLine.find(u'*');
    if (star != std::u16string_view::npos) {
        // The character after the star is read; there is none when the star ends the line.
        if (star + 1 >= memberLine.size()) throw ERangeError();
        // One space after the star is skipped, so "int* Count" and "int *Count" both end as "int*"
        // and "Count". For "int* " the start equals the line's length, which substr accepts, and
        // the name is empty.
        const std::size_t nameStart = memberLine[star + 1] == u' ' ? star + 2 : star + 1;
        // Everything before the star is the type: "int*p" keeps its "int".
        split.type = memberLine.substr(0, star);
        split.type.push_back(u'*');
        split.name = memberLine.substr(nameStart);
    } else {
        const std::size_t space = memberLine.find(u' ');
        if (space == std::u16string_view::npos) return std::nullopt;
        split.type = memberLine.substr(0, space + 1);
        split.name = memberLine.substr(space + 1);
    }
    // Spaces go from inside both parts too: "unsigned int Size" ends as "unsigned" and "intSize".
    RemoveAll(split.type, u' ');
    RemoveAll(split.name, u' ');
    return split;
}

}  // namespace

void AddMemberAccessors(std::u16string_view memberLine, std::u16string_view className, int style,
                        LineList &methodDeclarations, LineList &implementation) {
    const std::optional<AccessorSplit> split = SplitAccessor(memberLine);
    if (!split) return;
    // Both views point into split, which must outlive the appends below.
    const std::u16string_view type = split->type;
    const std::u16string_view name = split->name;
    const bool builder = IsCppBuilderStyle(style);

    methodDeclarations.Append(
        {u"    ", type, builder ? u" __fastcall Get" : u" Get", name, u"();"});
    methodDeclarations.Append({builder ? u"    void __fastcall Set" : u"    void Set", name, u"(",
                               type, u" P", name, u");"});

    implementation.Append(kSeparatorLine);
    implementation.Append(
        {type, builder ? u" __fastcall " : u" ", className, u"::Get", name, u"()"});
    implementation.Append(u"{");
    implementation.Append({u"return F", name, u";"});
    implementation.Append(u"}");
    implementation.Append(kSeparatorLine);
    implementation.Append({builder ? u"void __fastcall " : u"void ", className, u"::Set", name,
                           u"(", type, u" P", name, u")"});
    implementation.Append(u"{");
    // The generated setter tests the event before calling it, and this one fires while the field
    // still holds its old value.
    if (builder)
        implementation.Append({u"if (FBefore", name, u"Change) FBefore", name, u"Change(this);"});
    implementation.Append({u"F", name, u"=P", name, u";"});
    if (builder) {
        implementation.Append({u"if (FOn", name, u"Change) FOn", name, u"Change(this);"});
        implementation.Append({u"if (FAfter", name, u"Change) FAfter", name, u"Change(this);"});
    }
    implementation.Append(u"}");
}

}  // namespace brelvane
