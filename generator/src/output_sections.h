// The sections of the output, their order, and the buffers that the member
// steps append to while a run measures every section or writes one.
#pragma once

#include <array>
#include <cstddef>
#include <tuple>

#include "line_list.h"

namespace brelvane {

// The fixed lines of the class skeleton stand between the sections that
// gather what the member steps append for each member line. A run in
// SourceFile writes the sections up to kSourceHead into the header and the
// rest into the source; the file sections are empty in any other placement.
enum Section : std::size_t {
    kHeaderTop,
    kClassHead,
    kQProperties,
    kPrivateHead,
    kFields,
    kEventFields,
    kAccessHead,
    kMethodDeclarations,
    kPublishedHead,
    kPublishedBlock,
    kSignalsHead,
    kSignals,
    kClassEnd,
    kHeaderEnd,
    kSourceHead,
    kConstructorDefinitions,
    kImplementation,
    kSectionCount
};

// The order of the output: the measuring pass adds up the sections in it and
// the writing pass writes them in it. A section that a style leaves empty
// takes no room.
using SectionOrder = std::array<Section, kSectionCount>;

inline constexpr SectionOrder kSectionOrder = {
    kHeaderTop,      kClassHead,      kQProperties, kPrivateHead,
    kFields,         kEventFields,    kAccessHead,  kMethodDeclarations,
    kPublishedHead,  kPublishedBlock, kSignalsHead, kSignals,
    kClassEnd,       kHeaderEnd,      kSourceHead,  kConstructorDefinitions,
    kImplementation,
};
// A QObject declares its fields last: a bindable property names its signal,
// which must be declared before it.
inline constexpr SectionOrder kQObjectSectionOrder = {
    kHeaderTop,          kClassHead,   kQProperties, kAccessHead,
    kMethodDeclarations, kSignalsHead, kSignals,     kPublishedHead,
    kPublishedBlock,     kPrivateHead, kFields,      kEventFields,
    kClassEnd,           kHeaderEnd,   kSourceHead,  kConstructorDefinitions,
    kImplementation,
};

// The sections of the header: those before kSourceHead, in either order.
inline constexpr std::size_t kHeaderSectionCount = 14;
static_assert(kSectionOrder[kHeaderSectionCount] == kSourceHead &&
              kQObjectSectionOrder[kHeaderSectionCount] == kSourceHead);

// What a run writes on the range error: the class head and the field lines.
inline constexpr std::array<Section, 3> kSectionsOnRangeError = {kClassHead, kPrivateHead, kFields};

// Takes the lines that a member step appends to every section but the one
// being written.
struct DiscardedLines {
    template <typename... Pieces>
    void Append(const Pieces &...) noexcept {}
};

// Every section measured at once.
struct MeasuredSections {
    std::array<LineMeasure, kSectionCount> sizes;

    template <Section section>
    LineMeasure &Lines() noexcept {
        return sizes[section];
    }
};

// The lines of the sections named, each into its own buffer in the order
// named; the lines of every other section are discarded. A run writes one
// section so; a member step run on its own writes the few it fills.
template <std::array sections, typename... Buffers>
struct SelectedSections {
    static_assert(sections.size() == sizeof...(Buffers));
    std::tuple<Buffers &...> buffers;
    DiscardedLines none;

    template <Section section>
    auto &Lines() noexcept {
        constexpr std::size_t index = IndexOf(section);
        if constexpr (index < sections.size())
            return std::get<index>(buffers);
        else
            return none;
    }

private:
    static constexpr std::size_t IndexOf(Section section) noexcept {
        std::size_t index = 0;
        while (index < sections.size() && sections[index] != section) ++index;
        return index;
    }
};

}  // namespace brelvane
