#include "clean_declarations_pass_by_pass.h"

#include <algorithm>

#include "replace_all.h"
#include "text_operations.h"
#include "text_rules.h"

namespace brelvane {

void NormaliseLineBreaks(std::u16string_view text, std::u16string &normalised) {
    normalised.clear();
    normalised.reserve(text.size() + 16);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t found = text.find_first_of(u"\r\n", start);
        if (found == std::u16string_view::npos) {
            normalised.append(text.substr(start));
            return;
        }
        normalised.append(text.substr(start, found - start));
        normalised.append(kLineBreak);
        start = found + LineBreakLengthAt(text, found);
    }
}

void StripLeadingSpaces(std::u16string &text) {
    char16_t *data = text.data();
    const std::size_t size = text.size();
    std::size_t read = 0;
    std::size_t write = 0;
    while (read < size) {
        while (read < size && data[read] == u' ') ++read;
        // Copy the rest of the line with its break; the next line starts after the LF.
        std::size_t end = FindCharacter(text, u'\n', read);
        end = end == std::u16string::npos ? size : end + 1;
        if (write != read) std::copy(data + read, data + end, data + write);
        write += end - read;
        read = end;
    }
    text.resize(write);
}

// The breaks are read before any pass, so that no pass can join or split
// lines. Each pass scans once, left to right, and never looks again at what it
// wrote: halving the spaces turns three into two, and the star pass can put a
// space next to another, where it stays.
void CleanDeclarationsPassByPass(std::u16string_view declarations, std::u16string &cleaned) {
    NormaliseLineBreaks(declarations, cleaned);
    ReplaceAll(cleaned, u";", u"");
    ReplaceAll(cleaned, u"  ", u" ");
    ReplaceAll(cleaned, u"\t", u" ");
    ReplaceAll(cleaned, u"* ", u" *");
    StripLeadingSpaces(cleaned);
}

}  // namespace brelvane
