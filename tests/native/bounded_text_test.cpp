#include "calendar/bounded_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatText, FillsTextsAndNumbersInTurn) {
    char16_t out[64];
    EXPECT_TRUE(formatText(out, 64, u"%s\\customdate%d\\%d%d", {u"Key"}, {3, 2008, 3}));
    EXPECT_EQ(std::u16string(out), u"Key\\customdate3\\20083");
    EXPECT_TRUE(formatText(out, 64, u"%d 年 %d 月", {}, {2008, 12}));
    EXPECT_EQ(std::u16string(out), u"2008 年 12 月");
    EXPECT_TRUE(formatText(out, 64, u"-d %d 0%d %d", {}, {-5, 0, 2147483647}));
    EXPECT_EQ(std::u16string(out), u"-d -5 00 2147483647");
    // A null text writes nothing; a directive without a value left stands as it is; a text is
    // never read as a pattern.
    EXPECT_TRUE(formatText(out, 64, u"[%s][%d][%s]", {nullptr}, {}));
    EXPECT_EQ(std::u16string(out), u"[][%d][%s]");
    EXPECT_TRUE(formatText(out, 64, u"%s", {u"100%d"}, {7}));
    EXPECT_EQ(std::u16string(out), u"100%d");
}

TEST(FormatText, CutsAtTheBufferAndSaysSo) {
    char16_t out[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
    EXPECT_TRUE(formatText(out, 6, u"%d", {}, {12345}));
    EXPECT_EQ(std::u16string(out), u"12345");
    EXPECT_FALSE(formatText(out, 6, u"%d", {}, {123456}));
    EXPECT_EQ(std::u16string(out), u"12345");
    EXPECT_FALSE(formatText(out, 6, u"%s!", {u"abcde"}, {}));
    EXPECT_EQ(std::u16string(out), u"abcde");
    char16_t one[1] = {u'x'};
    EXPECT_FALSE(formatText(one, 1, u"a", {}, {}));
    EXPECT_EQ(one[0], u'\0');
    EXPECT_TRUE(formatText(one, 1, u"", {}, {}));
    EXPECT_FALSE(formatText(nullptr, 0, u"a", {}, {})); // no buffer at all: nothing written
}

} // namespace
