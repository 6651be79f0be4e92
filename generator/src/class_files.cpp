#include "class_files.h"

#include "text_rules.h"

namespace brelvane {

void MakeHeaderGuard(std::u16string_view className, std::u16string &guard) {
    guard.clear();
    guard.reserve(className.size() + 2);
    for (const char16_t c : className) {
        // The second half of a surrogate pair: its character is already a "_".
        if (IsLowSurrogate(c)) continue;
        if (c >= u'a' && c <= u'z')
            guard += static_cast<char16_t>(c - u'a' + u'A');
        else if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            guard += c;
        else
            guard += u'_';
    }
    guard += u"_H";
}

}  // namespace brelvane
