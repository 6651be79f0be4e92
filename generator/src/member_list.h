// The split member lines of a run, in order.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

#include "member_split.h"
#include "working_block.h"

namespace brelvane {

// Keeps the splits in blocks that stay from run to run: a run of many members
// never copies the splits to grow, and touches no more memory than they fill.
class MemberList {
    // The first block is small, so that a fresh run of a few members asks for
    // little memory; each next one doubles, up to about two megabytes, so that
    // a large run asks for few of them.
    static constexpr std::size_t kFirstBlockSplits = 64;
    static constexpr std::size_t kLargestBlockSplits = 16384;
    static constexpr std::size_t BlockSplits(std::size_t block) noexcept {
        return block < 8 ? kFirstBlockSplits << block : kLargestBlockSplits;
    }

    // Splits need no destruction: a slot is simply written again.
    static_assert(std::is_trivially_destructible_v<MemberSplit>);
    struct Slot {
        alignas(MemberSplit) std::byte bytes[sizeof(MemberSplit)];
    };

public:
    // Walks the splits in order, block after block.
    class Iterator {
    public:
        Iterator(const MemberList &list, std::size_t index) noexcept
            : list_(&list), index_(index) {}
        const MemberSplit &operator*() const noexcept {
            return *std::launder(
                reinterpret_cast<const MemberSplit *>(list_->SlotsOf(block_)[slot_].bytes));
        }
        Iterator &operator++() noexcept {
            ++index_;
            if (++slot_ == BlockSplits(block_)) {
                ++block_;
                slot_ = 0;
            }
            return *this;
        }
        bool operator!=(const Iterator &other) const noexcept { return index_ != other.index_; }

    private:
        const MemberList *list_;
        std::size_t index_;
        std::size_t block_ = 0;
        std::size_t slot_ = 0;
    };

    void Clear() noexcept {
        size_ = 0;
        addBlock_ = 0;
        addSlot_ = 0;
    }
    void Add(const MemberSplit &member) {
        if (addSlot_ == BlockSplits(addBlock_)) {
            ++addBlock_;
            addSlot_ = 0;
        }
        // The slots are left as they are until a split is written into one:
        // a run of a few members touches no more than the memory they fill.
        if (addBlock_ == blocks_.size())
            blocks_.emplace_back(BlockSplits(addBlock_) * sizeof(Slot));
        new (SlotsOf(addBlock_)[addSlot_].bytes) MemberSplit(member);
        ++addSlot_;
        ++size_;
    }
    Iterator begin() const noexcept { return {*this, 0}; }
    Iterator end() const noexcept { return {*this, size_}; }

private:
    Slot *SlotsOf(std::size_t block) const noexcept {
        return static_cast<Slot *>(blocks_[block].data());
    }

    // The largest blocks are mapped in huge pages.
    std::vector<WorkingBlock> blocks_;
    std::size_t size_ = 0;
    // Where the next split goes.
    std::size_t addBlock_ = 0;
    std::size_t addSlot_ = 0;
};

}  // namespace brelvane
