#include "core/CbChannels.h"
#include "core/TextNumber.h"

#include <gtest/gtest.h>

namespace qlm {
namespace {

struct ValueCase {
    const char* text;
    double value;
};

TEST(TextNumber, NumericValueOfATextIgnoresBlanksAndStopsAtTheFirstNonNumber) {
    const ValueCase cases[] = {
        {"", 0},        {"abc", 0},   {"-", 0},    {".", 0},   {" 1 2", 12}, {"12abc", 12},
        {"1.2.3", 1.2}, {" - 3", -3}, {"+7", 7},   {"5.", 5},  {".5", 0.5},  {"27.405", 27.405},
        {"1-2", 1},     {"--1", 0},   {"0x10", 0}, {"\t5", 0}, {"007", 7},   {"  -0.25  ", -0.25},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(numericValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextNumber, RoundsHalvesToEvenAndRefusesWhatSixteenBitsCannotHold) {
    const std::pair<const char*, std::optional<std::int16_t>> cases[] = {
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"0.5", 0},
        {"1.5", 2},
        {"32767", 32767},
        {"-32768", -32768},
        {"32767.4", 32767},
        {"32767.5", std::nullopt},
        {"70000", std::nullopt},
        {"-32769", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(textToInt16(text), expected) << '"' << text << '"';
    EXPECT_EQ(roundToInt16(1e308 * 10), std::nullopt);
}

TEST(TextNumber, SignedFormPutsABlankBeforeZeroAndPositiveNumbers) {
    EXPECT_EQ(signedNumberText(5), " 5");
    EXPECT_EQ(signedNumberText(0), " 0");
    EXPECT_EQ(signedNumberText(-3), "-3");
    EXPECT_EQ(plainNumberText(5), "5");
    EXPECT_EQ(plainNumberText(-3), "-3");
}

TEST(CbChannels, LookUpsCompareExactText) {
    EXPECT_EQ(cb::channelOfTag("27.255"), "23");
    EXPECT_EQ(cb::channelOfTag("27.235"), "24");
    EXPECT_EQ(cb::channelOfTag("27.245"), "25");
    EXPECT_EQ(cb::channelOfTag("27.405"), "40");
    EXPECT_EQ(cb::tagOfChannel("1"), "26.965");
    EXPECT_EQ(cb::tagOfChannel("23"), "27.255");
    for (const char* noTag : {"27.2550", " 27.255", "26.995", "27.455", ""})
        EXPECT_EQ(cb::channelOfTag(noTag), "") << noTag;
    for (const char* noChannel : {"07", "7.5", "0", "41", "", " 7"})
        EXPECT_EQ(cb::tagOfChannel(noChannel), "") << noChannel;
}

} // namespace
} // namespace qlm
