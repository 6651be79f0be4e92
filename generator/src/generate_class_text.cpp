#include "brelvane/generate_class_text.h"

#include <array>
#include <new>
#include <span>

#include "add_member_accessors.h"
#include "add_member_fields_and_properties.h"
#include "class_files.h"
#include "class_skeleton.h"
#include "clean_declarations.h"
#include "cpp/member_declarations.h"
#include "cpp/member_names.h"
#include "line_list.h"
#include "member_list.h"
#include "member_split.h"
#include "output_sections.h"
#include "preset_texts.h"
#include "style_texts.h"
#include "text_rules.h"

namespace brelvane {

// The run's working memory, kept from run to run.
struct GenerationRun::Memory {
    std::u16string className;
    // The header's name as the source includes it, and its guard macro.
    std::u16string headerName;
    std::u16string guard;
    // The clean-up writes here, then trades places with cleanedDeclarations,
    // so that the declarations may point into the run's own texts.
    std::u16string cleaning;
    // The member lines that yield lines, split once, in order.
    MemberList members;
    NameStore names;
    // The declarations read as C++, and the style's lists of types.
    CppReading reading;
    NameCheck nameCheck;
    std::vector<std::u16string> valueTypes;
    std::vector<std::u16string> noEqualityTypes;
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
    SelectedSections<std::array{section}, Lines> written{{lines}, {}};
    for (const MemberSplit &member : members) {
        if constexpr (section == kMethodDeclarations || section == kImplementation)
            AddMemberAccessors(member, className, texts, written);
        else
            AddMemberFieldsAndProperties(member, className, texts, written);
    }
}

// What the sections are written from besides the texts of the style.
struct SectionSources {
    std::u16string_view className;
    ClassFileNames files;
    const MemberList &members;
};

// Writes one section, from the class name, the file names or the member splits.
template <typename Texts, typename Lines>
void WriteSection(Section section, const SectionSources &sources, const Texts &texts,
                  Lines &lines) {
    const std::u16string_view className = sources.className;
    const MemberList &members = sources.members;
    switch (section) {
        case kHeaderTop:
        case kHeaderEnd:
        case kSourceHead:
            return AppendFileLines(section, sources.files, texts, lines);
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
                   const SectionSources &sources, const Texts &texts, Lines &lines) {
    for (const Section section : sections)
        if (sizes[section].Characters() != 0) WriteSection(section, sources, texts, lines);
}

// The names of a style's list of types, separated by commas outside angle
// brackets, each without its spaces.
void ReadTypeList(std::u16string_view list, std::vector<std::u16string> &types) {
    types.clear();
    std::u16string type;
    int depth = 0;
    for (const char16_t c : list) {
        if (c == u'<') ++depth;
        if (c == u'>') --depth;
        if (c == u',' && depth == 0) {
            if (!type.empty()) types.push_back(std::move(type));
            type.clear();
        } else if (c != u' ') {
            type += c;
        }
    }
    if (!type.empty()) types.push_back(std::move(type));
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

// Where a run writes: into the run's texts, or to sinks. With `split`, a run
// in SourceFile writes the header and the source apart (into `output` and
// `source`, or to the two sinks); without, one after the other into the
// same place.
struct RunOutput {
    bool split = false;
    std::u16string_view headerName;
    const OutputSink *headerSink = nullptr;
    const OutputSink *sourceSink = nullptr;
};

// Runs one generation: the clean-up, a first pass that splits every member
// line and measures every section, then the output written once.
class RunWriter {
public:
    static void Run(std::u16string_view className, std::u16string_view declarations,
                    const GenerationStyle &style, GenerationRun &run, const RunOutput &to) {
        // A run object that was moved from gets new working memory.
        if (!run.memory_) run.memory_ = std::make_unique<GenerationRun::Memory>();
        GenerationRun::Memory &memory = *run.memory_;
        run.failedMemberLine.reset();
        run.source.clear();
        try {
            memory.className.assign(className);
            if (to.headerName.empty()) {
                memory.headerName.assign(className);
                memory.headerName += u".h";
            } else {
                memory.headerName.assign(to.headerName);
            }
            if (style.Definitions == DefinitionsStyle::SourceFile &&
                style.HeaderGuard == HeaderGuardStyle::Define)
                MakeHeaderGuard(className, memory.guard);
            const bool cpp = style.Declarations == DeclarationsStyle::Cpp;
            if (cpp) {
                if (const std::optional<std::u16string> problem = ClassNameProblem(className))
                    throw EDeclarationError(*problem, 0, 0);
                // The declarations are read as they stand, each line break
                // written CR LF as the clean-up writes it: a line's places
                // stay where they were.
                memory.cleaning.clear();
                for (std::size_t i = 0; i < declarations.size(); ++i) {
                    const std::size_t lineBreak = LineBreakLengthAt(declarations, i);
                    if (lineBreak == 0) {
                        memory.cleaning += declarations[i];
                        continue;
                    }
                    memory.cleaning += u"\r\n";
                    i += lineBreak - 1;
                }
                ReadTypeList(style.ValueTypes, memory.valueTypes);
                ReadTypeList(style.NoEqualityTypes, memory.noEqualityTypes);
            } else {
                CleanDeclarations(declarations, memory.cleaning);
            }
            run.cleanedDeclarations.swap(memory.cleaning);
            const CppReadingRules rules{
                style.FieldPrefix,
                style.NameCase == NameCaseStyle::LowerFirst,
                style.FloatComparison == FloatComparisonStyle::Fuzzy &&
                    StyleTexts::IsQtObject(style),
                style.Properties == PropertiesStyle::QPropertyBindable,
                style.Properties == PropertiesStyle::QProperty ||
                    style.Properties == PropertiesStyle::QPropertyBindable,
                memory.valueTypes,
                memory.noEqualityTypes,
            };
            const CppReadingRules *reading = cpp ? &rules : nullptr;
            // A preset writes with its texts as constants; any other style with
            // the texts it prepares.
            if (style == kCppBuilderStyle)
                Generate(BuilderTexts(), reading, memory, run, to);
            else if (style == kStandardStyle)
                Generate(StandardTexts(), reading, memory, run, to);
            else if (style == kQtStyle)
                Generate(QtTexts(), reading, memory, run, to);
            else
                Generate(StyleTexts(style), reading, memory, run, to);
        } catch (const EDeclarationError &error) {
            run.output.clear();
            run.source.clear();
            if (error.Line() > 0) run.failedMemberLine = error.Line() - 1;
            throw;
        } catch (const ERangeError &) {
            run.source.clear();
            throw;
        } catch (...) {
            run.output.clear();
            run.source.clear();
            throw;
        }
    }

private:
    // Splits and measures every member line; on the range error, writes what
    // the run shows of it.
    template <typename Texts>
    static void SplitMemberLines(const Texts &texts, const SectionSources &sources,
                                 SectionSizes &sizes, MeasuredSections &measured,
                                 GenerationRun::Memory &memory, GenerationRun &run) {
        const std::u16string_view className = sources.className;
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
                WriteSections(kSectionsOnRangeError, sizes, sources, texts, lines);
            });
            // The lines before the failing one each end with their break.
            run.failedMemberLine = CountLines(
                std::u16string_view(run.cleanedDeclarations).substr(0, failingLineStart));
            throw;
        }
    }

    template <typename Texts>
    static void Generate(const Texts &texts, const CppReadingRules *reading,
                         GenerationRun::Memory &memory, GenerationRun &run, const RunOutput &to) {
        const SectionSources sources{
            memory.className, {memory.headerName, memory.guard}, memory.members};
        const std::u16string_view className = memory.className;
        const SectionOrder &order = texts.qtObject ? kQObjectSectionOrder : kSectionOrder;
        memory.members.Clear();
        memory.names.Clear();
        MeasuredSections measured;
        SectionSizes &sizes = measured.sizes;
        for (const Section section : order) {
            AppendFileLines(section, sources.files, texts, sizes[section]);
            AppendFixedLines(section, className, texts, sizes[section]);
        }

        if (reading) {
            // Every member is read and every name checked before anything is written.
            ReadMemberDeclarations(run.cleanedDeclarations, *reading, memory.names, memory.reading);
            CheckMemberNames(run.cleanedDeclarations, className, memory.reading.members,
                             NamingOf(texts), memory.nameCheck);
            for (const ReadMember &member : memory.reading.members) {
                memory.members.Add(member.split);
                AddMemberFieldsAndProperties(member.split, className, texts, measured);
                AddMemberAccessors(member.split, className, texts, measured);
            }
        } else {
            SplitMemberLines(texts, sources, sizes, measured, memory, run);
        }

        // The header's sections, and the source's when it is a text of its own.
        const bool split = to.split && texts.sourceFile;
        const std::span<const Section> all(order);
        const std::span<const Section> header = split ? all.first(kHeaderSectionCount) : all;
        const std::span<const Section> source =
            split ? all.subspan(kHeaderSectionCount) : std::span<const Section>();
        if (to.headerSink) {
            run.output.clear();
            char16_t chunk[kChunkSize];
            {
                LineList lines(chunk, chunk + kChunkSize, to.headerSink);
                WriteSections(header, sizes, sources, texts, lines);
                lines.Flush();
            }
            if (split) {
                LineList lines(chunk, chunk + kChunkSize, to.sourceSink);
                WriteSections(source, sizes, sources, texts, lines);
                lines.Flush();
            }
            return;
        }
        WriteInto(run.output, Characters(sizes, header),
                  [&](LineList &lines) { WriteSections(header, sizes, sources, texts, lines); });
        if (split)
            WriteInto(run.source, Characters(sizes, source), [&](LineList &lines) {
                WriteSections(source, sizes, sources, texts, lines);
            });
    }
};

void GenerateClassText(std::u16string_view className, std::u16string_view declarations,
                       const GenerationStyle &style, GenerationRun &run) {
    RunWriter::Run(className, declarations, style, run, {});
}

void GenerateClassText(std::u16string_view className, std::u16string_view declarations,
                       const GenerationStyle &style, GenerationRun &run, const OutputSink &sink) {
    RunWriter::Run(className, declarations, style, run, {false, {}, &sink, nullptr});
}

void GenerateClassFiles(std::u16string_view className, std::u16string_view declarations,
                        const GenerationStyle &style, std::u16string_view headerName,
                        GenerationRun &run) {
    RunWriter::Run(className, declarations, style, run, {true, headerName, nullptr, nullptr});
}

void GenerateClassFiles(std::u16string_view className, std::u16string_view declarations,
                        const GenerationStyle &style, std::u16string_view headerName,
                        GenerationRun &run, const OutputSink &headerSink,
                        const OutputSink &sourceSink) {
    RunWriter::Run(className, declarations, style, run,
                   {true, headerName, &headerSink, &sourceSink});
}

GeneratedClassText GenerateClassText(std::u16string_view className,
                                     std::u16string_view declarations,
                                     const GenerationStyle &style) {
    GenerationRun run;
    GenerateClassText(className, declarations, style, run);
    return {std::move(run.cleanedDeclarations), std::move(run.output)};
}

}  // namespace brelvane
