#include "action_kind.h"

namespace brelvane::lsp {

namespace {

constexpr std::string_view kCleanWireName = "clean";

}  // namespace

std::optional<GenerationStyle> StyleOfAction(ActionKind kind) noexcept {
    switch (kind) {
        case ActionKind::GenerateCppBuilder:
            return kCppBuilderStyle;
        case ActionKind::GenerateStandard:
            return kStandardStyle;
        case ActionKind::CleanDeclarations:
            break;
    }
    return std::nullopt;
}

ActionKind GeneratingAction(StylePreset preset) noexcept {
    return preset == StylePreset::Builder ? ActionKind::GenerateCppBuilder
                                          : ActionKind::GenerateStandard;
}

std::string_view ActionWireName(ActionKind kind) noexcept {
    const std::optional<GenerationStyle> style = StyleOfAction(kind);
    return style ? PresetName(style->preset) : kCleanWireName;
}

std::optional<ActionKind> ParseActionWireName(std::string_view name) noexcept {
    if (name == kCleanWireName) return ActionKind::CleanDeclarations;
    if (const std::optional<StylePreset> preset = ParsePresetName(name))
        return GeneratingAction(*preset);
    return std::nullopt;
}

}  // namespace brelvane::lsp
