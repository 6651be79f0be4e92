#include "memo_text.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace brelvane::ui {

std::u16string ToU16String(const QString &text) {
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

std::u16string ReadMemoText(const QPlainTextEdit &memo) {
    // The raw text keeps non-breaking spaces, which the plain text would turn into spaces.
    const QString raw = memo.document()->toRawText();
    std::u16string text;
    text.reserve(static_cast<std::size_t>(raw.size()) + raw.size() / 8);
    for (QChar c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            text.append(u"\r\n");
        else
            text.push_back(c.unicode());
    }
    return text;
}

QString ToMemoText(std::u16string_view text) {
    QString memoText;
    memoText.reserve(static_cast<qsizetype>(text.size()));
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n') {
            memoText.append(QChar(u'\n'));
            ++i;
        } else {
            memoText.append(QChar(text[i]));
        }
    }
    return memoText;
}

}  // namespace brelvane::ui
