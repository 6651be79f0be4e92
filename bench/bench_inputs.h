// Declarations texts that the benchmarks generate from.
#pragma once

#include <cstddef>
#include <string>

namespace brelvane::bench {

// Member lines as people type them: plain and pointer members, two-word
// types, semicolons, tabs and runs of spaces, CR LF after each.
std::u16string MakeRealisticDeclarations(std::size_t members);

// Member declarations written as C++, as a Qt class holds them: initialisers,
// comments after the declaration, templates, qualified names, const pointers,
// a line of two declarators; LF after each line. Each line declares one
// member but the two-declarator one, which declares two.
std::u16string MakeCppDeclarations(std::size_t members);

enum class Pathology { Spaces, EmptyLines, StarSpacePairs, SemicolonLines, LongName };
inline constexpr int kPathologyCount = 5;

const char *PathologyName(Pathology pathology);

// The pathological input of one kind at `scale` times its base size.
std::u16string MakePathologicalInput(Pathology pathology, int scale);

}  // namespace brelvane::bench
