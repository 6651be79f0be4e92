// Conversion between the text of a text box and the generator's text.
#pragma once

#include <QString>
#include <string>
#include <string_view>

class QPlainTextEdit;

namespace brelvane::ui {

// The box's text as the generator reads it: every line break (each paragraph
// and each line separator of the box) written as CR LF, every other
// character as it stands.
std::u16string ReadMemoText(const QPlainTextEdit &memo);

// The generator's text with each CR LF made a line break of the box.
QString ToMemoText(std::u16string_view text);

std::u16string ToU16String(const QString &text);
QString ToQString(std::u16string_view text);

}  // namespace brelvane::ui
