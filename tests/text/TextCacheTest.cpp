#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "host/text/TextCache.h"

namespace {

struct Rendered {
    std::string what;
    int serial = 0;
};

class TextCacheTest : public ::testing::Test {
  protected:
    Rendered& Get(const text::TextKeyView& key) {
        return cache.Get(key, [this](const text::TextKeyView& k) {
            return Rendered{std::string(k.text), ++renders};
        });
    }
    text::TextCache<Rendered> cache{4};
    int renders = 0;
};

TEST_F(TextCacheTest, SameTextSizeAndColourIsDrawnOnce) {
    const text::TextKeyView score{"Score: 12", 32, 0xffffffffu};
    const int first = Get(score).serial;
    std::string sameText = "Score: 12";  // a different buffer with the same text
    EXPECT_EQ(Get({sameText, 32, 0xffffffffu}).serial, first);
    EXPECT_EQ(Get(score).serial, first);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(cache.Hits(), 2u);
    EXPECT_EQ(cache.Misses(), 1u);
}

struct MissCase {
    const char* name;
    text::TextKeyView changed;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MissCase& c, std::ostream* os) {
    *os << c.name;
}

class TextCacheMiss : public ::testing::TestWithParam<MissCase> {};

TEST_P(TextCacheMiss, AnyChangeRendersAgain) {
    text::TextCache<Rendered> cache;
    int renders = 0;
    auto make = [&](const text::TextKeyView&) { return Rendered{"", ++renders}; };
    cache.Get({"Score: 12", 32, 0xffffffffu, 0, 1, 0}, make);
    cache.Get(GetParam().changed, make);
    EXPECT_EQ(renders, 2);
    EXPECT_EQ(cache.Misses(), 2u);
    EXPECT_EQ(cache.Size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TextCacheMiss,
    ::testing::Values(MissCase{"Text", {"Score: 13", 32, 0xffffffffu, 0, 1, 0}},
                      MissCase{"Size", {"Score: 12", 33, 0xffffffffu, 0, 1, 0}},
                      MissCase{"Colour", {"Score: 12", 32, 0xffff00ffu, 0, 1, 0}},
                      MissCase{"Alpha", {"Score: 12", 32, 0xfffffffeu, 0, 1, 0}},
                      MissCase{"WrapWidth", {"Score: 12", 32, 0xffffffffu, 200, 1, 0}},
                      MissCase{"Alignment", {"Score: 12", 32, 0xffffffffu, 0, 2, 0}},
                      MissCase{"Font", {"Score: 12", 32, 0xffffffffu, 0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextCacheTest, FullCacheDropsTheLeastRecentlyUsed) {
    Get({"a", 10, 1});
    Get({"b", 10, 1});
    Get({"c", 10, 1});
    Get({"d", 10, 1});
    Get({"a", 10, 1});  // a is fresh again, b is now the oldest
    Get({"e", 10, 1});
    EXPECT_EQ(cache.Size(), 4u);
    EXPECT_TRUE(cache.Contains({"a", 10, 1}));
    EXPECT_FALSE(cache.Contains({"b", 10, 1}));
    EXPECT_TRUE(cache.Contains({"e", 10, 1}));
}

// Entries are taken over in place and the index closes up behind each one that goes: over a
// long mixed run of hits and misses the cache holds exactly the most recently used texts, each
// found again, whatever runs their hashes fall into.
TEST(TextCacheChurn, HoldsExactlyTheMostRecentlyUsedTexts) {
    constexpr std::size_t kCapacity = 8;
    text::TextCache<Rendered> cache{kCapacity};
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i)
        texts.push_back(i % 7 == 0 ? std::string(70, char('a' + i % 26)) + std::to_string(i)
                                   : "Score: " + std::to_string(i));
    std::deque<std::size_t> recent;  // most recent first: the model the cache must match
    unsigned seed = 7;
    for (int step = 0; step < 2000; ++step) {
        seed = seed * 1103515245u + 12345u;
        // Mostly a few hot texts, now and then a cold one.
        const std::size_t pick = (seed >> 16) % 10 < 7 ? (seed >> 8) % 6 : (seed >> 8) % 40;
        const std::string& shown = texts[pick];
        Rendered& r = cache.Get({shown, 20, 1}, [&](const text::TextKeyView& k) {
            return Rendered{std::string(k.text), step};
        });
        ASSERT_EQ(r.what, shown) << "step " << step;
        recent.erase(std::remove(recent.begin(), recent.end(), pick), recent.end());
        recent.push_front(pick);
        if (recent.size() > kCapacity) recent.pop_back();
        ASSERT_EQ(cache.Size(), recent.size());
        for (std::size_t t = 0; t < texts.size(); ++t)
            ASSERT_EQ(cache.Contains({texts[t], 20, 1}),
                      std::find(recent.begin(), recent.end(), t) != recent.end())
                << "text " << t << " at step " << step;
    }
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_FALSE(cache.Contains({texts[0], 20, 1}));
}

}  // namespace
