/*
 * Maps actions to style presets and to wire names, in both directions. Three actions have no
 * preset and carry fixed names; the other three borrow their preset's name, so writing and parsing
 * those both go through the preset. PresetOfAction and GeneratingAction must stay inverses, or a
 * name would parse back to a different action.
 */
#include "action_kind.h"

namespace brelvane::lsp {

namespace {

constexpr std::string_view kCleanWireName = "clean";
constexpr std::string_view kProjectWireName = "project";
constexpr std::string_view kFilesWireName = "files";

}  // namespace

std::optional<StylePreset> PresetOfAction(ActionKind kind) noexcept {
    switch (kind) {
        case ActionKind::GenerateCppBuilder:
            return StylePreset::Builder;
        case ActionKind::GenerateStandard:
            return StylePreset::Standard;
        case ActionKind::GenerateQt:
            return StylePreset::Qt;
        case ActionKind::CleanDeclarations:
        case ActionKind::GenerateProjectStyle:
        case ActionKind::GenerateClassFiles:
            break;
    }
    return std::nullopt;
}

ActionKind GeneratingAction(StylePreset preset) noexcept {
    switch (preset) {
        case StylePreset::Builder:
            break;
        case StylePreset::Standard:
            return ActionKind::GenerateStandard;
        case StylePreset::Qt:
            return ActionKind::GenerateQt;
    }
    // Builder leaves the switch to arrive here, as does a value outside the enumerators.
    return ActionKind::GenerateCppBuilder;
}

std::string_view ActionWireName(ActionKind kind) noexcept {
    if (kind == ActionKind::CleanDeclarations) return kCleanWireName;
    if (kind == ActionKind::GenerateProjectStyle) return kProjectWireName;
    if (kind == ActionKind::GenerateClassFiles) return kFilesWireName;
    // The kinds without a preset have returned above, so the optional holds a value; a new kind
    // without one needs its own test before this dereference.
    return PresetName(*PresetOfAction(kind));
}

std::optional<ActionKind> ParseActionWireName(std::string_view name) noexcept {
    if (name == kCleanWireName) return ActionKind::CleanDeclarations;
    if (name == kProjectWireName) return ActionKind::GenerateProjectStyle;
    if (name == kFilesWireName) return ActionKind::GenerateClassFiles;
    if (const std::optional<StylePreset> preset = ParsePresetName(name))
        return GeneratingAction(*preset);
    return std::nullopt;
}

}  // namespace brelvane::lsp
