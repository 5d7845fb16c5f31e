/*
 * Checks the example synthesizer's code-to-frequency tags and its list of CB channel codes. Each
 * code step is 10 kHz down from code 0 at 27.705: code 30 gives 27.705 − 0.300 = 27.405, and code
 * 255 gives 25.155.
 */
#include "port/ExampleSynthesizer.h"

#include <gtest/gtest.h>

namespace qlm {
namespace {

TEST(ExampleSynthesizer, CodeTunesTenKilohertzStepsDownFromChannelOne) {
    const std::pair<int, const char*> cases[] = {
        {74, "26.965"}, {73, "26.975"},  {45, "27.255"}, {30, "27.405"},
        {0, "27.705"},  {255, "25.155"}, {1, "27.695"},
    };
    for (const auto& [code, tag] : cases)
        EXPECT_EQ(ExampleSynthesizer::tag(static_cast<std::uint8_t>(code)), tag) << code;
}

TEST(ExampleSynthesizer, ChannelCodesFollowTheBandPlan) {
    const auto& codes = ExampleSynthesizer::cbChannelCodes();
    // Index n holds channel n + 1.
    EXPECT_EQ(codes[0], 74);  // channel 1
    EXPECT_EQ(codes[3], 70);  // channel 4 skips 26.995
    EXPECT_EQ(codes[21], 48); // channel 22, 27.225
    EXPECT_EQ(codes[22], 45); // channel 23 lies above 24 and 25
    EXPECT_EQ(codes[23], 47);
    EXPECT_EQ(codes[24], 46);
    EXPECT_EQ(codes[39], 30); // channel 40
}

} // namespace
} // namespace qlm
