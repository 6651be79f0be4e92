#include "brelvane/generate_class_text.h"

#include <array>
#include <new>
#include <span>

#include "add_member_accessors.h"
#include "add_member_fields_and_properties.h"
#include "class_skeleton.h"
#include "clean_declarations.h"
#include "line_list.h"
#include "member_list.h"
#include "member_split.h"
#include "output_sections.h"
#include "preset_texts.h"
#include "style_texts.h"

namespace brelvane {

// The run's working memory, kept from run to run.
struct GenerationRun::Memory {
    std::u16string className;
    // The clean-up writes here, then trades places with cleanedDeclarations,
    // so that the declarations may point into the run's own texts.
    std::u16string cleaning;
    // The member lines that yield lines, split once, in order.
    MemberList members;
    NameStore names;
};

GenerationRun::GenerationRun() : memory_(std::make_unique<Memory>()) {}
GenerationRun::~GenerationRun() = default;
GenerationRun::GenerationRun(GenerationRun &&) noexcept = default;
GenerationRun &GenerationRun::operator=(GenerationRun &&) noexcept = default;

namespace {

// The length of each section, in characters, line breaks included.
using SectionSizes = std::array<LineMeasure, kSectionCount>;

// The length of the sections named.
std::size_t Characters(const SectionSizes &sizes, std::span<const Section> sections) noexcept {
    std::size_t characters = 0;
    for (const Section section : sections) characters += sizes[section].Characters();
    return characters;
}

// Writes one section of the members, through the member steps themselves.
template <Section section, typename Texts, typename Lines>
void WriteMemberSection(std::u16string_view className, const Texts &texts,
                        const MemberList &members, Lines &lines) {
    WrittenSection<section, Lines> written{lines, {}};
    for (const MemberSplit &member : members) {
        if constexpr (section == kMethodDeclarations || section == kImplementation)
            AddMemberAccessors(member, className, texts, written);
        else
            AddMemberFieldsAndProperties(member, className, texts, written);
    }
}

// Writes one section, from the class name or from the member splits.
template <typename Texts, typename Lines>
void WriteSection(Section section, std::u16string_view className, const Texts &texts,
                  const MemberList &members, Lines &lines) {
    switch (section) {
        case kQProperties:
            return WriteMemberSection<kQProperties>(className, texts, members, lines);
        case kFields:
            return WriteMemberSection<kFields>(className, texts, members, lines);
        case kEventFields:
            return WriteMemberSection<kEventFields>(className, texts, members, lines);
        case kMethodDeclarations:
            return WriteMemberSection<kMethodDeclarations>(className, texts, members, lines);
        case kPublishedBlock:
            return WriteMemberSection<kPublishedBlock>(className, texts, members, lines);
        case kSignals:
            return WriteMemberSection<kSignals>(className, texts, members, lines);
        case kImplementation:
            return WriteMemberSection<kImplementation>(className, texts, members, lines);
        default:
            return AppendFixedLines(section, className, texts, lines);
    }
}

// Writes the sections named, in that order. A section measured empty, such
// as the event fields of the "Standard" style, is not visited: its members
// would be read for nothing.
template <typename Texts, typename Lines>
void WriteSections(std::span<const Section> sections, const SectionSizes &sizes,
                   std::u16string_view className, const Texts &texts, const MemberList &members,
                   Lines &lines) {
    for (const Section section : sections)
        if (sizes[section].Characters() != 0)
            WriteSection(section, className, texts, members, lines);
}

// Characters handed to a sink at a time: small enough to stay in the
// processor's cache between the writer and the sink.
constexpr std::size_t kChunkSize = 8192;

// Writes a text of exactly `size` characters into `text`. A text as long or
// longer is cut to size and overwritten in place. A shorter one would first
// be filled with zeros by a resize, which for a fresh run costs as much as
// writing the text: the text is then written in chunks appended to room
// reserved for it, and each character is written to memory once.
template <typename Write>
void WriteInto(std::u16string &text, std::size_t size, Write write) {
    if (size > text.max_size()) throw std::bad_alloc();
    if (text.size() >= size) {
        text.resize(size);
        LineList lines(text.data(), text.data() + size);
        write(lines);
        return;
    }
    text.clear();
    text.reserve(size);
    const OutputSink append = [&text](std::u16string_view chunk) { text.append(chunk); };
    char16_t chunk[kChunkSize];
    LineList lines(chunk, chunk + kChunkSize, &append);
    write(lines);
    lines.Flush();
}

}  // namespace

// Runs one generation: the clean-up, a first pass that splits every member
// line and measures every section, then the output written once.
class RunWriter {
public:
    static void Run(std::u16string_view className, std::u16string_view declarations,
                    const GenerationStyle &style, GenerationRun &run, const OutputSink *sink) {
        // A run object that was moved from gets new working memory.
        if (!run.memory_) run.memory_ = std::make_unique<GenerationRun::Memory>();
        GenerationRun::Memory &memory = *run.memory_;
        run.failedMemberLine.reset();
        try {
            memory.className.assign(className);
            CleanDeclarations(declarations, memory.cleaning);
            run.cleanedDeclarations.swap(memory.cleaning);
            // A preset writes with its texts as constants; any other style with
            // the texts it prepares.
            if (style == kCppBuilderStyle)
                Generate(BuilderTexts(), memory, run, sink);
            else if (style == kStandardStyle)
                Generate(StandardTexts(), memory, run, sink);
            else if (style == kQtStyle)
                Generate(QtTexts(), memory, run, sink);
            else
                Generate(StyleTexts(style), memory, run, sink);
        } catch (const ERangeError &) {
            throw;
        } catch (...) {
            run.output.clear();
            throw;
        }
    }

private:
    template <typename Texts>
    static void Generate(const Texts &texts, GenerationRun::Memory &memory, GenerationRun &run,
                         const OutputSink *sink) {
        const std::u16string_view className = memory.className;
        const SectionOrder &order = texts.qtObject ? kQObjectSectionOrder : kSectionOrder;
        memory.members.Clear();
        memory.names.Clear();
        MeasuredSections measured;
        SectionSizes &sizes = measured.sizes;
        for (const Section section : order)
            AppendFixedLines(section, className, texts, sizes[section]);

        std::size_t failingLineStart = 0;
        try {
            ForEachMemberLine(run.cleanedDeclarations,
                              [&](std::u16string_view memberLine, std::size_t lineStart) {
                                  failingLineStart = lineStart;
                                  const MemberSplit member = SplitMemberLine(
                                      memberLine, SplitPartsOf(texts), memory.names);
                                  memory.members.Add(member);
                                  AddMemberFieldsAndProperties(member, className, texts, measured);
                                  AddMemberAccessors(member, className, texts, measured);
                              });
        } catch (const ERangeError &) {
            WriteInto(run.output, Characters(sizes, kSectionsOnRangeError), [&](LineList &lines) {
                WriteSections(kSectionsOnRangeError, sizes, className, texts, memory.members,
                              lines);
            });
            // The lines before the failing one each end with their break.
            run.failedMemberLine = CountLines(
                std::u16string_view(run.cleanedDeclarations).substr(0, failingLineStart));
            throw;
        }

        if (sink) {
            run.output.clear();
            char16_t chunk[kChunkSize];
            LineList lines(chunk, chunk + kChunkSize, sink);
            WriteSections(order, sizes, className, texts, memory.members, lines);
            lines.Flush();
            return;
        }
        WriteInto(run.output, Characters(sizes, order), [&](LineList &lines) {
            WriteSections(order, sizes, className, texts, memory.members, lines);
        });
    }
};

void GenerateClassText(std::u16string_view className, std::u16string_view declarations,
                       const GenerationStyle &style, GenerationRun &run) {
    RunWriter::Run(className, declarations, style, run, nullptr);
}

void GenerateClassText(std::u16string_view className, std::u16string_view declarations,
                       const GenerationStyle &style, GenerationRun &run, const OutputSink &sink) {
    RunWriter::Run(className, declarations, style, run, &sink);
}

GeneratedClassText GenerateClassText(std::u16string_view className,
                                     std::u16string_view declarations,
                                     const GenerationStyle &style) {
    GenerationRun run;
    GenerateClassText(className, declarations, style, run);
    return {std::move(run.cleanedDeclarations), std::move(run.output)};
}

}  // namespace brelvane
