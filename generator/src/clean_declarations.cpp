#include "brelvane/clean_declarations.h"

#include "brelvane/text_operations.h"

namespace brelvane {

std::u16string NormaliseLineBreaks(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size() + text.size() / 8);
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t c = text[i];
        if (c == u'\r') {
            if (i + 1 < size && text[i + 1] == u'\n') ++i;
            result.append(u"\r\n");
        } else if (c == u'\n') {
            result.append(u"\r\n");
        } else {
            result.push_back(c);
        }
    }
    return result;
}

void StripLeadingSpaces(std::u16string &text) {
    std::size_t write = 0;
    bool atLineStart = true;
    for (char16_t c : text) {
        if (atLineStart && c == u' ') continue;
        atLineStart = c == u'\n';
        text[write++] = c;
    }
    text.resize(write);
}

// The breaks are read before any pass, so that no pass can join or split
// lines. Each pass scans once, left to right, and never looks again at what it
// wrote: halving the spaces turns three into two, and the star pass can put a
// space next to another, where it stays.
std::u16string CleanDeclarations(std::u16string_view declarations) {
    std::u16string text = NormaliseLineBreaks(declarations);
    ReplaceAll(text, u";", u"");
    ReplaceAll(text, u"  ", u" ");
    ReplaceAll(text, u"\t", u" ");
    ReplaceAll(text, u"* ", u" *");
    StripLeadingSpaces(text);
    return text;
}

}  // namespace brelvane
