#include "large_text.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace brelvane::ui {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

}  // namespace

QString MakeLargeText(qsizetype size) {
    QString text(size, Qt::Uninitialized);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice, for the whole huge pages inside the text: without them the
    // text works the same.
    const auto start = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t end = start + static_cast<std::uintptr_t>(size) * sizeof(QChar);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = end & ~(kHugePage - 1);
    if (last > first) madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#endif
    return text;
}

}  // namespace brelvane::ui
