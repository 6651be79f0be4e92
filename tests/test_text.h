// Helpers shared by the tests: whole texts written one line per argument.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "brelvane/utf8.h"

namespace brelvane::testing {

// The lines, each followed by CR LF.
inline std::u16string Lines(std::initializer_list<std::u16string_view> lines) {
    std::u16string text;
    for (std::u16string_view line : lines) {
        text += line;
        text += u"\r\n";
    }
    return text;
}

inline std::string Utf8(std::u16string_view text) { return EncodeUtf8(text); }

// The text as UTF-8 between quotes, with CR, LF and tab written as \r, \n and \t.
inline std::string Printable(std::u16string_view text) {
    std::string shown = "\"";
    for (const char c : Utf8(text)) {
        if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\t')
            shown += "\\t";
        else
            shown += c;
    }
    return shown + "\"";
}

}  // namespace brelvane::testing
