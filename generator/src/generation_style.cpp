/*
 * Turns a preset into a complete style, and presets into names and back. PresetStyle starts from
 * the default style and overrides what differs; the constructor taking a preset copies its result.
 * Both name conversions go through the one array, where a name's position is the preset's value.
 */
#include "brelvane/generation_style.h"

#include <algorithm>
#include <iterator>

#include "style_keys.h"

namespace brelvane {
namespace {

// In the order of StylePreset.
constexpr std::string_view kNames[] = {"builder", "standard", "qt"};

}  // namespace

const std::span<const std::string_view> kPresetNames = kNames;

GenerationStyle::GenerationStyle(StylePreset basedOn) : GenerationStyle(PresetStyle(basedOn)) {}

GenerationStyle PresetStyle(StylePreset preset) {
    // The defaults are the Builder style, which is why its case sets nothing. A changed default
    // therefore also reaches the other presets wherever they do not override it.
    GenerationStyle style;
    style.preset = preset;
    switch (preset) {
        case StylePreset::Builder:
            break;
        case StylePreset::Standard:
            style.CallingConvention.clear();
            style.Events = EventsStyle::None;
            style.Properties = PropertiesStyle::None;
            break;
        case StylePreset::Qt:
            style.FieldPrefix = u"m_";
            style.GetterPrefix.clear();
            style.SetterPrefix = u"set";
            style.ParameterPrefix.clear();
            style.NameCase = NameCaseStyle::LowerFirst;
            style.AccessorAccess = AccessLevel::Public;
            style.ConstGetters = true;
            style.ParameterPassing = PassingStyle::ConstReference;
            style.EqualityGuard = true;
            style.CallingConvention.clear();
            style.IndentWidth = 4;
            style.SpacesAroundAssignment = true;
            style.Events = EventsStyle::Signal;
            style.Properties = PropertiesStyle::QProperty;
            style.Definitions = DefinitionsStyle::SourceFile;
            style.Declarations = DeclarationsStyle::Cpp;
            style.FloatComparison = FloatComparisonStyle::Fuzzy;
            break;
    }
    return style;
}

std::string_view PresetName(StylePreset preset) noexcept {
    const auto index = static_cast<std::size_t>(preset);
    // A value outside the array gives an empty name; a negative one becomes a huge index and fails
    // the same test.
    return index < std::size(kNames) ? kNames[index] : std::string_view();
}

std::optional<StylePreset> ParsePresetName(std::string_view name) noexcept {
    // The match is exact, case included: "qt" is found at index 2, "Qt" gives no preset.
    const auto found = std::find(std::begin(kNames), std::end(kNames), name);
    if (found == std::end(kNames)) return std::nullopt;
    return static_cast<StylePreset>(found - std::begin(kNames));
}

}  // namespace brelvane
