// The Brelvane actions and the names they go by on the wire.
#pragma once

#include <optional>
#include <string_view>

#include "brelvane/generation_style.h"

namespace brelvane::lsp {

enum class ActionKind {
    GenerateCppBuilder,
    GenerateStandard,
    CleanDeclarations,
    // In the style of the .brelvane that applies to the document.
    GenerateProjectStyle,
    GenerateQt,
    // In a header document: the header's class in its lines, the definitions
    // in the source file beside it.
    GenerateClassFiles,
};
// In the order they are offered; the project's style only where a style file
// applies, the two files only in a header document of a client that can
// create files. The later ones come last, so that the earlier keep their
// places.
inline constexpr ActionKind kActionKinds[] = {
    ActionKind::GenerateCppBuilder,   ActionKind::GenerateStandard, ActionKind::CleanDeclarations,
    ActionKind::GenerateProjectStyle, ActionKind::GenerateQt,       ActionKind::GenerateClassFiles};

inline constexpr std::string_view kCodeActionKind = "refactor.rewrite";
inline constexpr std::string_view kGenerateClassCommand = "brelvane.generateClass";
inline constexpr std::string_view kCleanDeclarationsCommand = "brelvane.cleanDeclarations";
// Shows why the generation of the lines fails and marks the failing line.
inline constexpr std::string_view kShowFailureCommand = "brelvane.showFailure";

// The preset of a generating action; nothing for the clean-up, for the
// project's style, which comes from a file, and for the two files, whose
// style depends on the document.
std::optional<StylePreset> PresetOfAction(ActionKind kind) noexcept;
// The generating action of a preset.
ActionKind GeneratingAction(StylePreset preset) noexcept;

// The name of an action in a code action's data and in the command's
// "style": its preset's name for a generating action ("builder", "standard",
// "qt"), "project" for the project's style, "files" for the two files, "clean"
// for the clean-up.
std::string_view ActionWireName(ActionKind kind) noexcept;
// The action of a wire name, or nothing when no action has it.
std::optional<ActionKind> ParseActionWireName(std::string_view name) noexcept;

}  // namespace brelvane::lsp
