/*
 * Reads each declaration line twice, with the plain split and with the C++ reader, and reports the
 * lines where the two disagree. FindSplitMisreadings cuts and numbers the lines, MisreadingOf
 * compares the two readings of one line, and SplitMisreadingNote words a result in French. The
 * name store and the C++ reading are reused from line to line.
 */
#include "brelvane/split_misreadings.h"

#include <algorithm>

#include "brelvane/exception.h"
#include "brelvane/generate_class_text.h"
#include "brelvane/utf8.h"
#include "cpp/member_declarations.h"
#include "member_split.h"
#include "style_texts.h"
#include "text_rules.h"

namespace brelvane {
namespace {

// Lets two types compare equal when only their spacing differs, as "T *" and "T*" do.
std::u16string WithoutSpaces(std::u16string_view text) {
    std::u16string kept(text);
    std::erase(kept, u' ');
    return kept;
}

// The line's misreading, when C++ reads one data member that the split reads otherwise.
std::optional<SplitMisreading> MisreadingOf(std::u16string_view line, NameStore &names,
                                            CppReading &reading) {
    const std::u16string cleanedLine = CleanDeclarations(line);
    std::u16string_view cleaned = cleanedLine;
    if (cleaned.ends_with(kLineBreak)) cleaned.remove_suffix(kLineBreak.size());
    // With neither a space nor a star, the line cannot hold both a type and a name, so the C++
    // reading is skipped.
    if (cleaned.find_first_of(u" *") == std::u16string_view::npos) return std::nullopt;
    try {
        ReadMemberDeclarations(line, CppReadingRules{}, names, reading);
    } catch (const EDeclarationError &) {
        return std::nullopt;
    }
    // With no member or several, there is no single name and type to compare.
    if (reading.members.size() != 1) return std::nullopt;
    const ReadMember &member = reading.members.front();
    // The offset counts in the raw line, not in the cleaned one, so the name is cut from the raw
    // line.
    std::size_t end = member.nameOffset;
    while (end < line.size() && IsWordCharacter(line[end])) ++end;
    const std::u16string_view name = line.substr(member.nameOffset, end - member.nameOffset);
    const MemberSplit split = SplitMemberLine(cleaned, SplitParts{}, names);
    // A line without a space has no field in the split, whatever C++ reads.
    if (split.raisesRangeError || !split.yieldsFields) return std::nullopt;
    const std::u16string cppType(member.split.accessorType);
    const bool sameAccessors = split.yieldsAccessors && split.accessorName == name &&
                               WithoutSpaces(split.accessorType) == WithoutSpaces(cppType);
    const bool sameField = split.yieldsFields && split.fieldName == name;
    // Equal names and types are not enough: a field tail or field comment read by C++ still makes
    // the line a misreading.
    if (sameAccessors && sameField && member.split.Cpp().fieldTail.empty() &&
        member.split.Cpp().fieldComment.empty())
        return std::nullopt;
    const std::u16string_view shownName =
        split.fieldName != split.accessorName ? split.fieldName : split.accessorName;
    // The 0 is replaced by the line number in FindSplitMisreadings. The texts are copied because
    // the name store is cleared before the next line.
    return SplitMisreading{0, std::u16string(split.accessorType), std::u16string(shownName),
                           cppType, std::u16string(name)};
}

std::string Quoted(std::u16string_view text) { return "« " + EncodeUtf8(text) + " »"; }

}  // namespace

std::string SplitMisreadingNote(const SplitMisreading &misreading, std::string_view where) {
    return std::string(where) + " : la découpe lit le type " + Quoted(misreading.splitType) +
           " et le nom " + Quoted(misreading.splitName) + ", C++ le type " +
           Quoted(misreading.cppType) + " et le nom " + Quoted(misreading.cppName) +
           " (« Declarations: Cpp » dans un .brelvane lit les déclarations comme C++)";
}

std::vector<SplitMisreading> FindSplitMisreadings(std::u16string_view declarations,
                                                  std::size_t limit) {
    std::vector<SplitMisreading> found;
    NameStore names;
    CppReading reading;
    std::size_t start = 0, lineNumber = 1;
    // Stops one past the limit, so that a caller can tell that more exist: a limit of 3 returns at
    // most 4.
    while (start < declarations.size() && found.size() <= limit) {
        std::size_t end = start;
        while (end < declarations.size() && LineBreakLengthAt(declarations, end) == 0) ++end;
        names.Clear();
        if (std::optional<SplitMisreading> misreading =
                MisreadingOf(declarations.substr(start, end - start), names, reading)) {
            misreading->line = lineNumber;
            found.push_back(std::move(*misreading));
        }
        // Steps over the break, if there is one. Blank lines are counted too, so the numbers match
        // the text as given.
        start = end < declarations.size() ? end + LineBreakLengthAt(declarations, end) : end;
        ++lineNumber;
    }
    return found;
}

}  // namespace brelvane
