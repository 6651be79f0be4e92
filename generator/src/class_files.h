// The lines that make a header and a source file of the class, for a run in
// SourceFile: the header's guard and the includes of the style (<QObject>,
// and <QProperty> for a bindable property), and the source's #include.
#pragma once

#include <string>
#include <string_view>

#include "output_sections.h"

namespace brelvane {

// The names the file lines write: the header's file name, as the source's
// #include gives it, and the guard macro of a Define guard.
struct ClassFileNames {
    std::u16string_view headerName;
    std::u16string_view guard;
};

// The guard macro of a class: its name in capitals, each character that may
// not stand in a macro name made "_", then "_H" ("TSample" gives
// "TSAMPLE_H", "TÉchantillon" "T_CHANTILLON_H").
void MakeHeaderGuard(std::u16string_view className, std::u16string &guard);

// Appends the lines of a file section (kHeaderTop, kHeaderEnd, kSourceHead);
// nothing for the other sections or outside SourceFile.
template <typename Texts, typename Lines>
void AppendFileLines(Section section, const ClassFileNames &names, const Texts &texts,
                     Lines &lines) {
    if (!texts.sourceFile) return;
    switch (section) {
        case kHeaderTop:
            if (texts.defineGuard) {
                lines.Append(u"#ifndef ", names.guard);
                lines.Append(u"#define ", names.guard);
            } else {
                lines.Append(u"#pragma once");
            }
            lines.Append(u"");
            if (texts.qtObject) {
                lines.Append(u"#include <QObject>");
                if (texts.bindable) lines.Append(u"#include <QProperty>");
                lines.Append(u"");
            }
            break;
        case kHeaderEnd:
            if (texts.defineGuard) {
                lines.Append(u"");
                lines.Append(u"#endif");
            }
            break;
        case kSourceHead:
            lines.Append(u"#include \"", names.headerName, u"\"");
            lines.Append(u"");
            break;
        default:
            break;
    }
}

}  // namespace brelvane
