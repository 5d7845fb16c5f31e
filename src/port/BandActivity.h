#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace qlm {

class SimulatedBoard;

// A busy band for the simulated board: a few stations on CB channel codes whose carriers come and go.
// Everything follows from the seed. Each station draws from an engine of its own, so its timeline does not
// depend on how time is handed to advance(), and the draws use the engine's raw output, which the
// standard fixes, so every standard library gives the same band.
class BandActivity {
public:
    static constexpr int kStations = 8;        // out of the 40 CB channel codes
    static constexpr double kCarrierMin = 2.0; // seconds a carrier stays on
    static constexpr double kCarrierMax = 8.0;
    static constexpr double kGapMin = 1.0; // seconds between two carriers of one station
    static constexpr double kGapMax = 10.0;

    BandActivity(SimulatedBoard& board, std::uint32_t seed);

    // Every station begins with a gap. Starting while running changes nothing.
    void start();
    // Turns off the carriers it put on; advance() does nothing until the next start().
    void stop();
    bool running() const { return running_; }
    // Moves the band on by this many seconds, putting carriers on and off the board as they come and go.
    void advance(double seconds);

    // The stations' codes, in the order the seed chose them.
    std::vector<std::uint8_t> codes() const;
    // The codes whose carrier is on now, in ascending order.
    std::vector<std::uint8_t> onAir() const;
    bool onAir(std::uint8_t code) const;

private:
    struct Station {
        std::uint8_t code;
        std::mt19937 engine;
        bool on = false;
        double remaining = 0.0;
    };

    static double uniform(std::mt19937& engine, double low, double high);
    void startGap(Station& station);

    SimulatedBoard& board_;
    std::vector<Station> stations_;
    bool running_ = false;
};

} // namespace qlm
