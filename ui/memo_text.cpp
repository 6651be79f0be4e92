/*
 * Converts text between the box's QString and UTF-16 standard strings, where a line break is CR
 * LF. Reading makes two passes, one to count the breaks and one to write, so the result is
 * allocated once. The other way fills a buffer as long as the input and then cuts it to what was
 * written.
 */
#include "memo_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>

#include "brelvane/text_edges.h"

namespace brelvane::ui {

std::u16string ToU16String(const QString &text) {
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string ReadMemoText(const QPlainTextEdit &memo) {
    // The raw text keeps non-breaking spaces, which the plain text would turn into spaces.
    const QString raw = memo.document()->toRawText();
    const char16_t *in = reinterpret_cast<const char16_t *>(raw.utf16());
    const std::size_t size = static_cast<std::size_t>(raw.size());
    // Each break grows from one character to two: "a", a separator and "b" are 3 characters with 1
    // break, so 4 are allocated.
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < size; ++i)
        breaks += (in[i] == QChar::ParagraphSeparator) | (in[i] == QChar::LineSeparator);
    std::u16string text(size + breaks, u'\0');
    char16_t *out = text.data();
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            *out++ = u'\r';
            *out++ = u'\n';
        } else {
            *out++ = c;
        }
    }
    return text;
}

QString ToMemoText(std::u16string_view text) {
    // A CR LF becomes the box's LF; every other character stays.
    QString memoText(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    // Making one character of two never lengthens the text, so the buffer suffices.
    const std::size_t written =
        CopyWithLineBreak(text, u"\n", reinterpret_cast<char16_t *>(memoText.data()));
    memoText.truncate(static_cast<qsizetype>(written));
    return memoText;
}

}  // namespace brelvane::ui
