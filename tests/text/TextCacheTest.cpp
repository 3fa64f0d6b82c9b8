#include <gtest/gtest.h>

#include <ostream>
#include <string>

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

}  // namespace
