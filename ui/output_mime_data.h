// What the output box puts on the clipboard: a part of the output it shows,
// made into text only when a program asks for it.
#pragma once

#include <QMimeData>
#include <QString>
#include <cstddef>

#include "output_lines.h"

namespace brelvane::ui {

// The characters from `from` to `to` of `lines`, every line break an LF.
QString CopyOutputText(const OutputLines &lines, std::size_t from, std::size_t to);

// Copying a class of millions of lines takes as long as writing it out: the
// clipboard gets the output itself, shared with the box, and the text is
// written once, when it is pasted.
class OutputMimeData : public QMimeData {
    Q_OBJECT
public:
    OutputMimeData(OutputLines lines, std::size_t from, std::size_t to);

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    OutputLines lines_;
    std::size_t from_, to_;
    mutable QString text_;
    mutable bool written_ = false;
};

}  // namespace brelvane::ui
