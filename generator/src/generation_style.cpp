#include "brelvane/generation_style.h"

namespace brelvane {

namespace {

struct NamedPreset {
    StylePreset preset;
    std::string_view name;
};

constexpr NamedPreset kPresetNames[] = {
    {StylePreset::Builder, "builder"},
    {StylePreset::Standard, "standard"},
};

}  // namespace

std::string_view PresetName(StylePreset preset) noexcept {
    for (const NamedPreset &named : kPresetNames)
        if (named.preset == preset) return named.name;
    return {};
}

std::optional<StylePreset> ParsePresetName(std::string_view name) noexcept {
    for (const NamedPreset &named : kPresetNames)
        if (named.name == name) return named.preset;
    return std::nullopt;
}

}  // namespace brelvane
