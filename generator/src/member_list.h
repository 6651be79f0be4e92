// The split member lines of a run, in order.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "member_split.h"

namespace brelvane {

// Keeps the splits in blocks of a fixed size that stay from run to run: a
// run of many members never copies the splits to grow, and touches no more
// memory than they fill.
class MemberList {
    // About two megabytes a block, so that a large run asks for few of them;
    // a power of two, so that finding a split costs no division.
    static constexpr std::size_t kBlockSplits = 16384;

public:
    class Iterator {
    public:
        Iterator(const MemberList &list, std::size_t index) noexcept
            : list_(&list), index_(index) {}
        const MemberSplit &operator*() const noexcept {
            return *std::launder(reinterpret_cast<const MemberSplit *>(
                list_->blocks_[index_ / kBlockSplits][index_ % kBlockSplits].bytes));
        }
        Iterator &operator++() noexcept {
            ++index_;
            return *this;
        }
        bool operator!=(const Iterator &other) const noexcept { return index_ != other.index_; }

    private:
        const MemberList *list_;
        std::size_t index_;
    };

    void Clear() noexcept { size_ = 0; }
    void Add(const MemberSplit &member) {
        // The slots are left as they are until a split is written into one:
        // a run of a few members touches no more than the memory they fill.
        if (size_ / kBlockSplits == blocks_.size())
            blocks_.push_back(std::unique_ptr<Slot[]>(new Slot[kBlockSplits]));
        new (blocks_[size_ / kBlockSplits][size_ % kBlockSplits].bytes) MemberSplit(member);
        ++size_;
    }
    Iterator begin() const noexcept { return {*this, 0}; }
    Iterator end() const noexcept { return {*this, size_}; }

private:
    // Splits need no destruction: a slot is simply written again.
    static_assert(std::is_trivially_destructible_v<MemberSplit>);
    struct Slot {
        alignas(MemberSplit) std::byte bytes[sizeof(MemberSplit)];
    };

    std::vector<std::unique_ptr<Slot[]>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace brelvane
