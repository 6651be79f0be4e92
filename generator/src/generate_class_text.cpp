#include "brelvane/generate_class_text.h"

#include <array>
#include <iterator>
#include <new>

#include "add_member_accessors.h"
#include "add_member_fields_and_properties.h"
#include "class_skeleton.h"
#include "clean_declarations.h"
#include "line_list.h"
#include "member_list.h"
#include "member_split.h"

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

// The sections of the output. The fixed lines of the class skeleton stand
// between the run's buffers, which gather what the member steps append for
// each member line.
enum Section : std::size_t {
    kClassHead,
    kFields,
    kEventFields,
    kProtectedHead,
    kMethodDeclarations,
    kPublishedHead,
    kPublishedBlock,
    kClassEnd,
    kImplementation,
    kSectionCount
};

// The order of the output: the measuring pass adds up the sections in this
// order and the writing pass writes them in it. The "Standard" style's member
// steps leave the event fields and the published block empty.
constexpr Section kSectionOrder[] = {
    kClassHead,     kFields,         kEventFields, kProtectedHead,  kMethodDeclarations,
    kPublishedHead, kPublishedBlock, kClassEnd,    kImplementation,
};
static_assert(std::size(kSectionOrder) == kSectionCount);

// On the range error a run keeps the first sections of the order: the class
// head and the field lines.
constexpr std::size_t kSectionsKeptOnRangeError = 2;
static_assert(kSectionOrder[kSectionsKeptOnRangeError - 1] == kFields);

// The length of each section, in characters, line breaks included.
using SectionSizes = std::array<LineMeasure, kSectionCount>;

// The length of the first `count` sections of the order.
std::size_t Characters(const SectionSizes &sizes, std::size_t count) noexcept {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < count; ++i) characters += sizes[kSectionOrder[i]].Characters();
    return characters;
}

// Appends the lines of a section that do not depend on the members.
template <bool builderStyle, typename Lines>
void AppendFixedLines(Section section, std::u16string_view className, Lines &lines) {
    switch (section) {
        case kClassHead:
            AppendClassHead(className, lines);
            break;
        case kProtectedHead:
            lines.Append(u"protected:");
            AppendConstructorDeclarations(className, lines);
            break;
        case kPublishedHead:
            if constexpr (builderStyle) lines.Append(u"__published:");
            break;
        case kClassEnd:
            lines.Append(u"};");
            lines.Append(u"");
            AppendConstructorDefinitions(className, lines);
            break;
        default:
            break;
    }
}

// Takes the lines that a member step appends to every buffer but the one
// being written.
struct DiscardedLines {
    template <typename... Pieces>
    void Append(const Pieces &...) noexcept {}
};

// Measures the lines of one member line in the sections of the buffers that
// the member steps append them to; WriteSection writes them from the same
// buffers.
template <bool builderStyle>
void MeasureMemberLines(const MemberSplit &member, std::u16string_view className,
                        SectionSizes &sizes) {
    AddMemberFieldsAndProperties(member, builderStyle, sizes[kFields], sizes[kEventFields],
                                 sizes[kPublishedBlock]);
    AddMemberAccessors(member, className, builderStyle, sizes[kMethodDeclarations],
                       sizes[kImplementation]);
}

// Writes one section, from the class name or from the member splits.
template <bool builderStyle, typename Lines>
void WriteSection(Section section, std::u16string_view className, const MemberList &members,
                  Lines &lines) {
    DiscardedLines none;
    switch (section) {
        case kFields:
            for (const MemberSplit &member : members)
                AddMemberFieldsAndProperties(member, builderStyle, lines, none, none);
            break;
        case kEventFields:
            for (const MemberSplit &member : members)
                AddMemberFieldsAndProperties(member, builderStyle, none, lines, none);
            break;
        case kPublishedBlock:
            for (const MemberSplit &member : members)
                AddMemberFieldsAndProperties(member, builderStyle, none, none, lines);
            break;
        case kMethodDeclarations:
            for (const MemberSplit &member : members)
                AddMemberAccessors(member, className, builderStyle, lines, none);
            break;
        case kImplementation:
            for (const MemberSplit &member : members)
                AddMemberAccessors(member, className, builderStyle, none, lines);
            break;
        default:
            AppendFixedLines<builderStyle>(section, className, lines);
            break;
    }
}

// Writes the first `count` sections of the order. A section measured empty,
// such as the event fields of the "Standard" style, is not visited: its
// members would be read for nothing.
template <bool builderStyle, typename Lines>
void WriteSections(std::size_t count, const SectionSizes &sizes, std::u16string_view className,
                   const MemberList &members, Lines &lines) {
    for (std::size_t i = 0; i < count; ++i)
        if (sizes[kSectionOrder[i]].Characters() != 0)
            WriteSection<builderStyle>(kSectionOrder[i], className, members, lines);
}

// Makes `text` exactly `size` characters long for the caller to overwrite,
// writing as few characters as it can before.
void ResizeForOverwrite(std::u16string &text, std::size_t size) {
    if (size > text.max_size()) throw std::bad_alloc();
    // Kept characters would be copied by a reallocation for nothing.
    if (text.capacity() < size) text.clear();
    text.resize(size);
}

template <typename Write>
void WriteInto(std::u16string &text, std::size_t size, Write write) {
    ResizeForOverwrite(text, size);
    LineList lines(text.data(), text.data() + size);
    write(lines);
}

// Characters handed to a sink at a time: small enough to stay in the
// processor's cache between the writer and the sink.
constexpr std::size_t kChunkSize = 8192;

}  // namespace

// Runs one generation: the clean-up, a first pass that splits every member
// line and measures every section, then the output written once.
class RunWriter {
public:
    static void Run(std::u16string_view className, std::u16string_view declarations,
                    GenerationStyle style, GenerationRun &run, const OutputSink *sink) {
        // A run object that was moved from gets new working memory.
        if (!run.memory_) run.memory_ = std::make_unique<GenerationRun::Memory>();
        GenerationRun::Memory &memory = *run.memory_;
        run.failedMemberLine.reset();
        try {
            memory.className.assign(className);
            CleanDeclarations(declarations, memory.cleaning);
            run.cleanedDeclarations.swap(memory.cleaning);
            if (style.preset == StylePreset::Builder)
                Generate<true>(memory, run, sink);
            else
                Generate<false>(memory, run, sink);
        } catch (const ERangeError &) {
            throw;
        } catch (...) {
            run.output.clear();
            throw;
        }
    }

private:
    template <bool builderStyle>
    static void Generate(GenerationRun::Memory &memory, GenerationRun &run,
                         const OutputSink *sink) {
        const std::u16string_view className = memory.className;
        memory.members.Clear();
        memory.names.Clear();
        SectionSizes sizes;
        for (Section section : kSectionOrder)
            AppendFixedLines<builderStyle>(section, className, sizes[section]);

        std::size_t failingLineStart = 0;
        try {
            ForEachMemberLine(run.cleanedDeclarations, [&](std::u16string_view memberLine,
                                                           std::size_t lineStart) {
                failingLineStart = lineStart;
                const MemberSplit member = SplitMemberLine(memberLine, builderStyle, memory.names);
                memory.members.Add(member);
                MeasureMemberLines<builderStyle>(member, className, sizes);
            });
        } catch (const ERangeError &) {
            WriteInto(run.output, Characters(sizes, kSectionsKeptOnRangeError),
                      [&](LineList &lines) {
                          WriteSections<builderStyle>(kSectionsKeptOnRangeError, sizes, className,
                                                      memory.members, lines);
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
            WriteSections<builderStyle>(kSectionCount, sizes, className, memory.members, lines);
            lines.Flush();
            return;
        }
        WriteInto(run.output, Characters(sizes, kSectionCount), [&](LineList &lines) {
            WriteSections<builderStyle>(kSectionCount, sizes, className, memory.members, lines);
        });
    }
};

void GenerateClassText(std::u16string_view className, std::u16string_view declarations,
                       GenerationStyle style, GenerationRun &run) {
    RunWriter::Run(className, declarations, style, run, nullptr);
}

void GenerateClassText(std::u16string_view className, std::u16string_view declarations,
                       GenerationStyle style, GenerationRun &run, const OutputSink &sink) {
    RunWriter::Run(className, declarations, style, run, &sink);
}

GeneratedClassText GenerateClassText(std::u16string_view className,
                                     std::u16string_view declarations, GenerationStyle style) {
    GenerationRun run;
    GenerateClassText(className, declarations, style, run);
    return {std::move(run.cleanedDeclarations), std::move(run.output)};
}

}  // namespace brelvane
