/*
 * Simulates a band of stations whose carriers go on and off on the simulated board. The
 * constructor picks kStations distinct CB channel codes with a seeded partial shuffle and seeds
 * each station's own engine from the master. start gives every station an opening gap; advance
 * counts each station's remaining time down and toggles its carrier as often as the elapsed time
 * covers; stop switches off every carrier still on.
 */
#include "port/BandActivity.h"

#include "port/ExampleSynthesizer.h"
#include "port/SimulatedBoard.h"

#include <algorithm>
#include <array>

namespace qlm {

namespace {
// A whole number below n from raw 32-bit outputs, without modulo bias.
std::uint32_t below(std::mt19937& engine, std::uint32_t n) {
    // n must not be 0. For n = 40: 2^32 / 40 = 107374182, times 40 is 4294967280, so outputs above
    // 4294967279 are redrawn and the rest split evenly over the 40 remainders.
    const std::uint32_t limit = static_cast<std::uint32_t>((std::uint64_t{1} << 32) / n * n - 1);
    std::uint32_t x = 0;
    do
        x = static_cast<std::uint32_t>(engine());
    while (x > limit);
    return x % n;
}
} // namespace

BandActivity::BandActivity(SimulatedBoard& board, std::uint32_t seed) : board_(board) {
    std::mt19937 master(seed);
    auto pool = ExampleSynthesizer::cbChannelCodes();
    // A partial shuffle picks the stations' channels.
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kStations); ++i) {
        // j runs from i to pool.size() - 1, so each station takes a code not yet taken and no code
        // repeats; this needs kStations at most 40, or the range below() gets would reach 0.
        const auto j = i + below(master, static_cast<std::uint32_t>(pool.size()) - i);
        std::swap(pool[i], pool[j]);
        // Seeds are drawn from the master in station order, so one seed always yields the same
        // stations and the same timelines.
        stations_.push_back(Station{pool[i], std::mt19937(static_cast<std::uint32_t>(master()))});
    }
}

double BandActivity::uniform(std::mt19937& engine, double low, double high) {
    // 53 random bits from two outputs, as the engine's authors do it.
    const auto a = static_cast<std::uint32_t>(engine()) >> 5;
    const auto b = static_cast<std::uint32_t>(engine()) >> 6;
    // a keeps 27 bits and b 26; a x 2^26 + b is a 53-bit whole number, and dividing by 2^53 puts
    // unit in [0, 1), so the result lies in [low, high).
    const double unit = (a * 67108864.0 + b) / 9007199254740992.0;
    return low + unit * (high - low);
}

void BandActivity::startGap(Station& station) {
    station.remaining = uniform(station.engine, kGapMin, kGapMax);
}

void BandActivity::start() {
    if (running_)
        return;
    running_ = true;
    for (auto& station : stations_) {
        station.on = false;
        startGap(station);
    }
}

void BandActivity::stop() {
    for (auto& station : stations_) {
        if (station.on)
            board_.setCarrier(station.code, false);
        station.on = false;
    }
    running_ = false;
}

void BandActivity::advance(double seconds) {
    // Written as !(seconds > 0.0) so that NaN is rejected along with zero and negative steps.
    if (!running_ || !(seconds > 0.0))
        return;
    for (auto& station : stations_) {
        station.remaining -= seconds;
        // A loop, not an if: one long step can cover a carrier and a gap, and the overshoot
        // carries into the next interval, so the timeline is the same however time is split.
        while (station.remaining <= 0.0) {
            station.on = !station.on;
            board_.setCarrier(station.code, station.on);
            if (station.on)
                station.remaining += uniform(station.engine, kCarrierMin, kCarrierMax);
            else
                station.remaining += uniform(station.engine, kGapMin, kGapMax);
        }
    }
}

std::vector<std::uint8_t> BandActivity::codes() const {
    std::vector<std::uint8_t> result;
    for (const auto& station : stations_)
        result.push_back(station.code);
    return result;
}

std::vector<std::uint8_t> BandActivity::onAir() const {
    std::vector<std::uint8_t> result;
    for (const auto& station : stations_)
        if (station.on)
            result.push_back(station.code);
    // Stations sit in seed order, so the codes are sorted to give ascending order.
    std::sort(result.begin(), result.end());
    return result;
}

bool BandActivity::onAir(std::uint8_t code) const {
    return std::any_of(stations_.begin(), stations_.end(),
                       [code](const Station& s) { return s.on && s.code == code; });
}

} // namespace qlm
