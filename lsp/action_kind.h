// The three Brelvane actions and the names they go by on the wire.
#pragma once

#include <optional>
#include <string_view>

#include "brelvane/generation_style.h"

namespace brelvane::lsp {

enum class ActionKind { GenerateCppBuilder, GenerateStandard, CleanDeclarations };
inline constexpr ActionKind kActionKinds[] = {
    ActionKind::GenerateCppBuilder, ActionKind::GenerateStandard, ActionKind::CleanDeclarations};

inline constexpr std::string_view kCodeActionKind = "refactor.rewrite";
inline constexpr std::string_view kGenerateClassCommand = "brelvane.generateClass";
inline constexpr std::string_view kCleanDeclarationsCommand = "brelvane.cleanDeclarations";
// Shows why the generation of the lines fails and marks the failing line.
inline constexpr std::string_view kShowFailureCommand = "brelvane.showFailure";

// The style of a generating action; nothing for the clean-up.
std::optional<GenerationStyle> StyleOfAction(ActionKind kind) noexcept;
// The generating action of a preset.
ActionKind GeneratingAction(StylePreset preset) noexcept;

// The name of an action in a code action's data: its style's preset name for
// a generating action ("builder", "standard"), "clean" for the clean-up.
std::string_view ActionWireName(ActionKind kind) noexcept;
// The action of a wire name, or nothing when no action has it.
std::optional<ActionKind> ParseActionWireName(std::string_view name) noexcept;

}  // namespace brelvane::lsp
