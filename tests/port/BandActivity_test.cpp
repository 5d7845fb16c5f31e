/*
 * Exercises the simulated band. A BandActivity built on a SimulatedBoard with a seed picks a fixed
 * set of station codes. Once started, it turns their carriers on and off as advance() hands it
 * elapsed seconds. onAir() lists the codes keyed now and must agree with the board's carrier
 * flags. stop() silences everything and holds the timeline until start(). The tests hold it to the
 * same result for the same seed, to independence from step size, to CB channel codes, and to its
 * on and off duration bounds.
 */
#include "port/BandActivity.h"
#include "port/ExampleSynthesizer.h"
#include "port/SimulatedBoard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace qlm {
namespace {

using ::testing::ElementsAre;

// Scans every 8-bit code, so a carrier on a code outside the station list would also show up.
std::set<int> carriersOn(const SimulatedBoard& board) {
    std::set<int> on;
    for (int code = 0; code < 256; ++code)
        if (board.carrier(static_cast<std::uint8_t>(code)))
            on.insert(code);
    return on;
}

// The codes on air after each of `steps` steps of `step` seconds.
std::vector<std::vector<std::uint8_t>> history(std::uint32_t seed, double step, int steps) {
    SimulatedBoard board;
    BandActivity band(board, seed);
    band.start();
    std::vector<std::vector<std::uint8_t>> result;
    for (int i = 0; i < steps; ++i) {
        band.advance(step);
        result.push_back(band.onAir());
    }
    return result;
}

TEST(BandActivity, SameSeedGivesTheSameBand) {
    EXPECT_EQ(history(7, 0.1, 3000), history(7, 0.1, 3000));
    // Over 300 s, 3000 steps of 0.1 s, a different seed must change at least one snapshot.
    EXPECT_NE(history(7, 0.1, 3000), history(8, 0.1, 3000));
}

TEST(BandActivity, StationsAndTheirTimingDoNotDependOnTheStandardLibrary) {
    // Pinned from the raw engine output, which every standard library must produce alike.
    SimulatedBoard board;
    BandActivity band(board, 2024);
    // codes() keeps the engine's draw order, while onAir() here comes out ascending.
    EXPECT_THAT(band.codes(), ElementsAre(37, 40, 65, 38, 63, 74, 47, 41));
    band.start();
    band.advance(20.0);
    EXPECT_THAT(band.onAir(), ElementsAre(37, 38, 40, 41, 47, 74));
}

TEST(BandActivity, TimelineDoesNotDependOnHowTimeIsHandedOver) {
    const auto fine = history(11, 0.05, 2400); // 120 s
    const auto coarse = history(11, 0.5, 240);
    // Coarse snapshot i is taken at (i + 1) × 0.5 s, the same moment as fine snapshot i × 10 + 9;
    // for i = 0 that is fine[9], after ten 0.05 s steps.
    for (int i = 0; i < 240; ++i)
        EXPECT_EQ(coarse[i], fine[i * 10 + 9]) << "at " << (i + 1) * 0.5 << " s";
}

TEST(BandActivity, CarriersStayOnlyOnItsCbChannelCodes) {
    SimulatedBoard board;
    BandActivity band(board, 3);
    const auto codes = band.codes();
    ASSERT_EQ(codes.size(), static_cast<std::size_t>(BandActivity::kStations));
    const auto& cb = ExampleSynthesizer::cbChannelCodes();
    const std::set<int> distinct(codes.begin(), codes.end());
    // No code is drawn twice.
    EXPECT_EQ(distinct.size(), codes.size());
    for (const auto code : codes)
        EXPECT_NE(std::find(cb.begin(), cb.end(), code), cb.end()) << int(code);

    band.start();
    std::set<int> everOn;
    for (int i = 0; i < 6000; ++i) {
        band.advance(0.1);
        const auto on = carriersOn(board);
        const auto air = band.onAir();
        // After every step the board's carriers and onAir() name exactly the same codes.
        EXPECT_EQ(on, std::set<int>(air.begin(), air.end()));
        everOn.insert(on.begin(), on.end());
    }
    EXPECT_EQ(everOn, distinct) << "in ten minutes every station is heard";
}

TEST(BandActivity, CarriersAndGapsLastWithinTheirBounds) {
    const double step = 0.01;
    SimulatedBoard board;
    BandActivity band(board, 99);
    band.start();
    std::map<int, double> changedAt; // code -> time of its last change; start counts as one
    // Every carrier starts off: a missing entry in this map reads as false.
    std::map<int, bool> state;
    for (const auto code : band.codes())
        changedAt[code] = 0.0;
    int carriers = 0, gaps = 0;
    for (int i = 1; i <= 60000; ++i) { // ten minutes
        band.advance(step);
        const double now = i * step;
        for (const auto code : band.codes()) {
            const bool on = board.carrier(code);
            // Only transitions are measured, each from the previous transition or from start.
            if (on == state[code])
                continue;
            const double lasted = now - changedAt[code];
            // Turning on ends a gap; turning off ends a carrier.
            if (on) {
                ++gaps;
                // Changes are seen only at step boundaries, so each bound is widened by one step.
                EXPECT_GE(lasted, BandActivity::kGapMin - step);
                EXPECT_LE(lasted, BandActivity::kGapMax + step);
            } else {
                ++carriers;
                EXPECT_GE(lasted, BandActivity::kCarrierMin - step);
                EXPECT_LE(lasted, BandActivity::kCarrierMax + step);
            }
            state[code] = on;
            changedAt[code] = now;
        }
    }
    // Eight stations averaging 5 s on and 5.5 s off: some 450 carriers in ten minutes.
    EXPECT_GT(carriers, 300);
    EXPECT_GT(gaps, 300);
}

TEST(BandActivity, StopTurnsEveryCarrierOffAndHoldsTheBand) {
    SimulatedBoard board;
    BandActivity band(board, 5);
    band.start();
    // Advance in half-second steps until at least three stations are keyed, so stop() has carriers
    // to turn off.
    for (int i = 0; i < 1000 && band.onAir().size() < 3; ++i)
        band.advance(0.5);
    ASSERT_GE(band.onAir().size(), 3u);
    band.stop();
    EXPECT_TRUE(carriersOn(board).empty());
    EXPECT_TRUE(band.onAir().empty());
    // A long advance while stopped must not wake the band.
    band.advance(100.0);
    EXPECT_TRUE(carriersOn(board).empty());
    band.start();
    bool heard = false;
    for (int i = 0; i < 102; ++i) { // every station's first gap ends within kGapMax
        band.advance(0.1);
        heard = heard || !band.onAir().empty();
    }
    EXPECT_TRUE(heard) << "the band comes back after start";
}

TEST(BandActivity, NothingHappensBeforeStart) {
    SimulatedBoard board;
    BandActivity band(board, 5);
    // Time handed over before start() changes nothing.
    band.advance(60.0);
    EXPECT_TRUE(carriersOn(board).empty());
}

} // namespace
} // namespace qlm
