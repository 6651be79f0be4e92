// Texts of many megabytes for the clipboard, in the system's huge pages.
#pragma once

#include <QString>

namespace brelvane::ui {

// A text of `size` characters left for the caller to write. The memory of a
// large one is marked for huge pages before it is first touched: in pages of
// 4 KiB, each first write is a page fault, which on a virtual machine costs
// more than the copy itself.
QString MakeLargeText(qsizetype size);

}  // namespace brelvane::ui
