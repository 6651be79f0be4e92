#include "brelvane/generate_class_text.h"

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

// The length of every section of the output, in characters, line breaks
// included, in the order the sections follow each other.
struct SectionSizes {
    LineMeasure head, fields, events, protectedHead, declarations, published, end, definitions;

    std::size_t Total() const noexcept {
        return head.Characters() + fields.Characters() + events.Characters() +
               protectedHead.Characters() + declarations.Characters() + published.Characters() +
               end.Characters() + definitions.Characters();
    }
};

// Writes the sections in their order, each from the member splits.
template <bool builderStyle, typename Lines>
void WriteSections(std::u16string_view className, const MemberList &members, Lines &output) {
    AppendClassHead(className, output);
    for (const MemberSplit &member : members)
        if (member.yieldsFields) AppendFieldLine(member, output);
    if constexpr (builderStyle) {
        for (const MemberSplit &member : members)
            if (member.yieldsFields) AppendEventLine(member, output);
    }
    output.Append(u"protected:");
    AppendConstructorDeclarations(className, output);
    for (const MemberSplit &member : members)
        if (member.yieldsAccessors) AppendAccessorDeclarations<builderStyle>(member, output);
    if constexpr (builderStyle) {
        output.Append(u"__published:");
        for (const MemberSplit &member : members)
            if (member.yieldsFields) AppendPropertyLines(member, output);
    }
    output.Append(u"};");
    output.Append(u"");
    AppendConstructorDefinitions(className, output);
    for (const MemberSplit &member : members)
        if (member.yieldsAccessors)
            AppendAccessorDefinitions<builderStyle>(member, className, output);
}

// What a run writes on the range error: the class head and the field lines.
template <typename Lines>
void WriteHeadAndFields(std::u16string_view className, const MemberList &members, Lines &output) {
    AppendClassHead(className, output);
    for (const MemberSplit &member : members)
        if (member.yieldsFields) AppendFieldLine(member, output);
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
    static void Run(std::u16string_view className, std::u16string_view declarations, int style,
                    GenerationRun &run, const OutputSink *sink) {
        // A run object that was moved from gets new working memory.
        if (!run.memory_) run.memory_ = std::make_unique<GenerationRun::Memory>();
        GenerationRun::Memory &memory = *run.memory_;
        run.failedMemberLine.reset();
        try {
            memory.className.assign(className);
            CleanDeclarations(declarations, memory.cleaning);
            run.cleanedDeclarations.swap(memory.cleaning);
            if (style == kCppBuilderStyle)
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
        AppendClassHead(className, sizes.head);
        sizes.protectedHead.Append(u"protected:");
        AppendConstructorDeclarations(className, sizes.protectedHead);
        if constexpr (builderStyle) sizes.published.Append(u"__published:");
        sizes.end.Append(u"};");
        sizes.end.Append(u"");
        AppendConstructorDefinitions(className, sizes.end);

        std::size_t failingLineStart = 0;
        try {
            ForEachMemberLine(run.cleanedDeclarations, [&](std::u16string_view memberLine,
                                                           std::size_t lineStart) {
                failingLineStart = lineStart;
                const MemberSplit member = SplitMemberLine(memberLine, builderStyle, memory.names);
                memory.members.Add(member);
                AddMemberFieldsAndProperties(member, builderStyle, sizes.fields, sizes.events,
                                             sizes.published);
                AddMemberAccessors(member, className, builderStyle, sizes.declarations,
                                   sizes.definitions);
            });
        } catch (const ERangeError &) {
            WriteInto(
                run.output, sizes.head.Characters() + sizes.fields.Characters(),
                [&](LineList &lines) { WriteHeadAndFields(className, memory.members, lines); });
            // The lines before the failing one each end with their break.
            run.failedMemberLine = CountLines(
                std::u16string_view(run.cleanedDeclarations).substr(0, failingLineStart));
            throw;
        }

        if (sink) {
            run.output.clear();
            char16_t chunk[kChunkSize];
            LineList lines(chunk, chunk + kChunkSize, sink);
            WriteSections<builderStyle>(className, memory.members, lines);
            lines.Flush();
            return;
        }
        WriteInto(run.output, sizes.Total(), [&](LineList &lines) {
            WriteSections<builderStyle>(className, memory.members, lines);
        });
    }
};

void GenerateClassText(std::u16string_view className, std::u16string_view declarations, int style,
                       GenerationRun &run) {
    RunWriter::Run(className, declarations, style, run, nullptr);
}

void GenerateClassText(std::u16string_view className, std::u16string_view declarations, int style,
                       GenerationRun &run, const OutputSink &sink) {
    RunWriter::Run(className, declarations, style, run, &sink);
}

GeneratedClassText GenerateClassText(std::u16string_view className,
                                     std::u16string_view declarations, int style) {
    GenerationRun run;
    GenerateClassText(className, declarations, style, run);
    return {std::move(run.cleanedDeclarations), std::move(run.output)};
}

}  // namespace brelvane
