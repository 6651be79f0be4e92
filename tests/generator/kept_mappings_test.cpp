// The mappings a long-running program keeps when its blocks are given back:
// none unless asked, reused with their pages as they were left, the smallest
// that fits, within the bound, and given back when the bound goes down.
#include "kept_mappings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using brelvane::HugePageMapping;

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

class KeptMappings : public ::testing::Test {
protected:
    void SetUp() override {
        const HugePageMapping probe = brelvane::MapHugePages(kMegabyte);
        if (!probe.block) GTEST_SKIP() << "no mapping of its own on this build";
        brelvane::UnmapHugePages(probe.start, probe.length);
    }
    void TearDown() override { brelvane::KeepGivenBackMappings(0); }

    // A mapping of `bytes`, its first byte set to `mark`.
    static HugePageMapping Marked(std::size_t bytes, char mark) {
        const HugePageMapping mapping = brelvane::MapHugePages(bytes);
        EXPECT_NE(mapping.block, nullptr);
        if (mapping.block) *mapping.block = mark;
        return mapping;
    }
    static void GiveBack(const HugePageMapping &mapping) {
        brelvane::UnmapHugePages(mapping.start, mapping.length);
    }
};

TEST_F(KeptMappings, NoneIsKeptUnlessAsked) {
    const HugePageMapping mapping = Marked(4 * kMegabyte, 'a');
    EXPECT_FALSE(brelvane::KeepMapping(mapping.start, mapping.length));
    GiveBack(mapping);
    EXPECT_EQ(brelvane::TakeKeptMapping(mapping.length).block, nullptr);
}

TEST_F(KeptMappings, AKeptMappingServesTheNextBlockWithItsPages) {
    brelvane::KeepGivenBackMappings(64 * kMegabyte);
    const HugePageMapping first = Marked(4 * kMegabyte, 'k');
    GiveBack(first);
    // A new mapping would start with zeros: the mark shows the pages are the same.
    const HugePageMapping again = brelvane::MapHugePages(4 * kMegabyte);
    EXPECT_EQ(again.start, first.start);
    EXPECT_EQ(again.length, first.length);
    EXPECT_EQ(again.block, first.block);
    ASSERT_NE(again.block, nullptr);
    EXPECT_EQ(*again.block, 'k');
    GiveBack(again);
}

TEST_F(KeptMappings, TheSmallestThatFitsAndNoneTwiceTooLong) {
    brelvane::KeepGivenBackMappings(64 * kMegabyte);
    const HugePageMapping small = Marked(2 * kMegabyte, 's');
    const HugePageMapping middle = Marked(6 * kMegabyte, 'm');
    const HugePageMapping large = Marked(12 * kMegabyte, 'l');
    GiveBack(large);
    GiveBack(small);
    GiveBack(middle);
    struct Request {
        std::size_t bytes;
        char expected;  // 0: a new mapping
    };
    // Each request takes its mapping out, so that the later ones find the
    // others only; a new mapping starts with zeros.
    std::vector<HugePageMapping> taken;
    for (const Request request : std::vector<Request>{
             {5 * kMegabyte, 'm'}, {kMegabyte, 's'}, {20 * kMegabyte, 0}, {kMegabyte, 0}}) {
        SCOPED_TRACE(request.bytes);
        const HugePageMapping mapping = brelvane::MapHugePages(request.bytes);
        ASSERT_NE(mapping.block, nullptr);
        taken.push_back(mapping);
        const std::size_t usable =
            mapping.length -
            static_cast<std::size_t>(mapping.block - static_cast<char *>(mapping.start));
        EXPECT_GE(usable, request.bytes);
        EXPECT_EQ(*mapping.block, request.expected);
        // Written to the end: every byte it promises is there.
        std::memset(mapping.block, 'w', request.bytes);
    }
    brelvane::KeepGivenBackMappings(0);
    for (const HugePageMapping &mapping : taken) GiveBack(mapping);
}

TEST_F(KeptMappings, WithinTheBoundOnly) {
    brelvane::KeepGivenBackMappings(10 * kMegabyte);
    const HugePageMapping first = Marked(4 * kMegabyte, '1');
    const HugePageMapping second = Marked(4 * kMegabyte, '2');
    ASSERT_LE(first.length + second.length, 20 * kMegabyte);
    ASSERT_GT(first.length + second.length, 10 * kMegabyte);
    EXPECT_TRUE(brelvane::KeepMapping(first.start, first.length));
    EXPECT_FALSE(brelvane::KeepMapping(second.start, second.length));
    GiveBack(second);
    // Lowering the bound gives the kept mapping back to the system.
    brelvane::KeepGivenBackMappings(0);
    EXPECT_EQ(brelvane::TakeKeptMapping(first.length).block, nullptr);
}

}  // namespace
