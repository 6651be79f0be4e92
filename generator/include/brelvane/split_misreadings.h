// The member lines that the first-space split reads otherwise than C++ does,
// so that a front-end can say so beside a run of a style that splits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brelvane {

// One line of the declarations, counted from 1, as the split reads it and
// as C++ reads it: "unsigned int Size" is split into the type "unsigned"
// and the name "int Size", where C++ reads "unsigned int" and "Size".
struct SplitMisreading {
    std::size_t line = 0;
    std::u16string splitType, splitName;
    std::u16string cppType, cppName;
};

// The first `limit` lines of `declarations` (lines as the clean-up cuts
// them) that C++ reads as one data member otherwise than the split does;
// with one more when there are more, so that the caller can say so. A line
// that C++ does not read as one data member is left out.
std::vector<SplitMisreading> FindSplitMisreadings(std::u16string_view declarations,
                                                  std::size_t limit);

// The note that tells a misreading, in UTF-8, after `where` ("ligne 3"):
// "ligne 3 : la découpe lit le type « unsigned » et le nom « int Size », C++
// le type « unsigned int » et le nom « Size » (« Declarations: Cpp » ...)".
std::string SplitMisreadingNote(const SplitMisreading &misreading, std::string_view where);

}  // namespace brelvane
