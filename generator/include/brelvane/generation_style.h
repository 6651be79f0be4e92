// The style in which a run writes the class text.
#pragma once

#include <optional>
#include <string_view>

namespace brelvane {

// The styles that every front-end offers by name.
enum class StylePreset { Builder, Standard };

// How a run writes the class text: the preset it follows.
struct GenerationStyle {
    StylePreset preset = StylePreset::Builder;

    friend bool operator==(const GenerationStyle &, const GenerationStyle &) = default;
};

// The "C++Builder" style, the default: __fastcall accessors, three change
// events per member and a __published: block with their properties.
inline constexpr GenerationStyle kCppBuilderStyle{StylePreset::Builder};
// The "Standard" style: plain accessors, no events and no properties.
inline constexpr GenerationStyle kStandardStyle{StylePreset::Standard};

// The name of a preset on the command line and in the language server:
// "builder" or "standard".
std::string_view PresetName(StylePreset preset) noexcept;
// The preset of that name, or nothing when no preset has it.
std::optional<StylePreset> ParsePresetName(std::string_view name) noexcept;

}  // namespace brelvane
