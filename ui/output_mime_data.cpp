/*
 * Offers a range of the output as plain text and writes the string at the first request for it.
 * Later requests reuse that string. The object holds its own OutputLines copy, so the range stays
 * valid when the box takes another text.
 */
#include "output_mime_data.h"

#include <QStringList>
#include <utility>

#include "large_text.h"

namespace brelvane::ui {
namespace {

const QString kPlainText = QStringLiteral("text/plain");
const QString kPlainTextInUtf8 = QStringLiteral("text/plain;charset=utf-8");

}  // namespace

QString CopyOutputText(const OutputLines &lines, std::size_t from, std::size_t to) {
    // CopyInto does not check the room in its target, so the length must come from the same range.
    QString text = MakeLargeText(static_cast<qsizetype>(lines.CopyLength(from, to)));
    lines.CopyInto(from, to, reinterpret_cast<char16_t *>(text.data()));
    return text;
}

OutputMimeData::OutputMimeData(OutputLines lines, std::size_t from, std::size_t to)
    : lines_(std::move(lines)), from_(from), to_(to) {}

QStringList OutputMimeData::formats() const { return {kPlainText, kPlainTextInUtf8}; }

bool OutputMimeData::hasFormat(const QString &mimeType) const {
    return mimeType == kPlainText || mimeType == kPlainTextInUtf8;
}

QVariant OutputMimeData::retrieveData(const QString &mimeType, QMetaType type) const {
    if (!hasFormat(mimeType)) return QMimeData::retrieveData(mimeType, type);
    if (!written_) {
        text_ = CopyOutputText(lines_, from_, to_);
        written_ = true;
    }
    // The UTF-8 bytes are encoded anew at each request; only the QString is kept.
    if (type.id() == QMetaType::QByteArray) return text_.toUtf8();
    return text_;
}

}  // namespace brelvane::ui
