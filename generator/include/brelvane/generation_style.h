// The generation style and the fixed lines that every style shares.
#pragma once

#include <string_view>

namespace brelvane {

// The style is an index of the style choice: 0 is the "C++Builder" style with
// __fastcall accessors, events and published properties; every other value is
// the "Standard" style.
inline constexpr int kCppBuilderStyle = 0;
inline constexpr int kStandardStyle = 1;

constexpr bool IsCppBuilderStyle(int style) { return style == kCppBuilderStyle; }

// Heads the output and every definition of the implementation part.
inline constexpr std::u16string_view kSeparatorLine =
    u"//---------------------------------------------------------------------------";

}  // namespace brelvane
