/*
 * Fixes the text-to-number rules. numericValue reads a leading number, skipping spaces and
 * stopping at the first other character. textToInt16 rounds halves to even within the int16 range.
 * wholeNumber accepts only a complete signed integer. Two formatters print integers with or
 * without a leading blank. The same table runs again under a comma-decimal locale to show the
 * point stays the decimal separator. The CB lookups map tags and channel numbers by exact text.
 */
#include "core/CbChannels.h"
#include "core/TextNumber.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace qlm {
namespace {

struct ValueCase {
    const char* text;
    double value;
};

// The whole table of text-number rules; run as the program starts and under a comma-decimal locale.
void expectTextNumberRules() {
    // Spaces anywhere are skipped (" 1 2" is 12, " - 3" is -3), but a leading tab stops reading
    // and gives 0. Reading stops at a second point, a second sign or a letter, so "1.2.3" is 1.2
    // and "0x10" is 0. A comma is not a decimal point: "2,6" is 2.
    const ValueCase values[] = {
        {"", 0},        {"abc", 0},   {"-", 0},    {".", 0},   {" 1 2", 12}, {"12abc", 12},
        {"1.2.3", 1.2}, {" - 3", -3}, {"+7", 7},   {"5.", 5},  {".5", 0.5},  {"27.405", 27.405},
        {"1-2", 1},     {"--1", 0},   {"0x10", 0}, {"\t5", 0}, {"007", 7},   {"  -0.25  ", -0.25},
        {"2,6", 2},     {"+.5", 0.5}, {"-.5", -0.5},
    };
    for (const auto& c : values)
        EXPECT_DOUBLE_EQ(numericValue(c.text), c.value) << '"' << c.text << '"';
    // Overflow gives plus or minus HUGE_VAL and underflow gives 0 rather than a failure.
    EXPECT_EQ(numericValue(std::string(400, '9')), HUGE_VAL);
    EXPECT_EQ(numericValue("-" + std::string(400, '9')), -HUGE_VAL);
    EXPECT_EQ(numericValue("0." + std::string(400, '0') + "1"), 0.0);

    // Halves go to the even neighbour: 2.5 and 0.5 round down, 3.5 and 1.5 round up, and -2.5 goes
    // to -2. 32767.5 would round to 32768, out of range, so it gives no value.
    const std::pair<const char*, std::optional<std::int16_t>> rounded[] = {
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"0.5", 0},
        {"1.5", 2},
        {"2.6", 3},
        {"32767", 32767},
        {"-32768", -32768},
        {"32767.4", 32767},
        {"32767.5", std::nullopt},
        {"70000", std::nullopt},
        {"-32769", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [text, expected] : rounded)
        EXPECT_EQ(textToInt16(text), expected) << '"' << text << '"';
    // A product that overflows to infinity also gives no value.
    EXPECT_EQ(roundToInt16(1e308 * 10), std::nullopt);

    // Only surrounding blanks and one leading sign are allowed. 9223372036854775808 is one past
    // INT64_MAX and gives nothing.
    const std::pair<const char*, std::optional<std::int64_t>> wholes[] = {
        {"42", 42},
        {" \t-7 ", -7},
        {"+5", 5},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"--5", std::nullopt},
        {"5.0", std::nullopt},
        {"1 2", std::nullopt},
        {"12abc", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, expected] : wholes)
        EXPECT_EQ(wholeNumber(text), expected) << '"' << text << '"';

    // signedNumberText puts a blank where a minus sign would stand for zero and positive values;
    // plainNumberText adds nothing.
    EXPECT_EQ(signedNumberText(5), " 5");
    EXPECT_EQ(signedNumberText(0), " 0");
    EXPECT_EQ(signedNumberText(-3), "-3");
    EXPECT_EQ(signedNumberText(-1234567), "-1234567");
    EXPECT_EQ(plainNumberText(5), "5");
    EXPECT_EQ(plainNumberText(-3), "-3");
    EXPECT_EQ(plainNumberText(1234567), "1234567");
}

TEST(TextNumber, ValuesIgnoreBlanksStopAtTheFirstNonNumberAndRoundHalvesToEven) { expectTextNumberRules(); }

TEST(TextNumber, APointIsTheDecimalPointUnderACommaDecimalLocale) {
    test::CommaLocale german;
    // Skipped rather than failed when the host has no such locale.
    if (!german.active())
        GTEST_SKIP() << "no comma-decimal locale installed (scripts/install-deps generates de_DE.UTF-8)";
    expectTextNumberRules();
}

// Keys match only as exact text: a trailing zero, a leading blank or a leading zero finds nothing
// and yields an empty string. Channels 23 to 25 are not in frequency order: 27.255 is 23 and
// 27.235 is 24.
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
