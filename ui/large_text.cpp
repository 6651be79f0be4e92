#include "large_text.h"

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace brelvane::ui {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

QString MakeLargeText(qsizetype size) {
    QString text(size, Qt::Uninitialized);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice, for the whole huge pages inside the text: without them the
    // text works the same.
    char *const start = reinterpret_cast<char *>(text.data());
    const std::size_t bytes = static_cast<std::size_t>(size) * sizeof(QChar);
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(start) % kHugePage;
    const std::size_t skipped = misalignment == 0 ? 0 : kHugePage - misalignment;
    if (bytes > skipped + kHugePage)
        madvise(start + skipped, (bytes - skipped) / kHugePage * kHugePage, MADV_HUGEPAGE);
#endif
    return text;
}

}  // namespace brelvane::ui
