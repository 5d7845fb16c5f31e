/*
 * Builds the text of \dump_state and \dump_caps. Almost all of both texts is fixed; only the
 * frequency range comes from the open table. tableRange scans the table's tags for that range and
 * falls back to the CB band when no tag gives a frequency. dumpState prints the range with six
 * decimals on both the receive and the transmit line. dumpCaps prints it in whole Hz under both TX
 * and RX ranges, then appends one Y or N line for each entry of kCan.
 */
#include "remote/RigCaps.h"

#include "remote/RigFrequency.h"
#include "shell/Controller.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace qlm::remote {

namespace {

// The CB band, for a table that holds no frequency.
constexpr std::int64_t kBandLow = 26965000;
// The CB band limits, 26.965 to 27.405 MHz, stand in for the table's range when no tag gives a
// frequency.
constexpr std::int64_t kBandHigh = 27405000;

// The lowest and highest frequency the open table holds.
std::pair<std::int64_t, std::int64_t> tableRange(const Controller& c) {
    // A low of 0 stands for no frequency seen yet, so the first frequency found sets low. After
    // that, low and high take the minimum and maximum. With tags of 27185000 and 26965000 Hz the
    // result is 26965000 to 27185000.
    std::int64_t low = 0;
    std::int64_t high = 0;
    c.table().forEachTag([&](const std::string& tag) {
        if (const auto hz = tagHertz(tag)) {
            low = low == 0 ? *hz : std::min(low, *hz);
            high = std::max(high, *hz);
        }
    });
    // Only tags that tagHertz turns into a frequency count. If none does, low is still 0 and the
    // CB band is returned.
    if (low == 0)
        return {kBandLow, kBandHigh};
    return {low, high};
}

// dump_state writes frequencies with six decimals: 26965000 becomes "26965000.000000".
std::string hertzText(std::int64_t hertz) { return std::to_string(hertz) + ".000000"; }

} // namespace

std::string dumpState(const Controller& c) {
    const auto [low, high] = tableRange(c);
    // The same low, high and 0x1 mask open both the receive and the transmit line, so both ranges
    // follow the table.
    const std::string range = hertzText(low) + " " + hertzText(high) + " 0x1";
    // Values in this layout stand at fixed positions, so a line added or dropped shifts the
    // meaning of every value after it.
    return "1\n"                                     // protocol version
           "2\n"                                     // rig model
           "0\n"                                     // ITU region
           + range + " -1 -1 0x1 0x0\n"              // receive range: AM, VFO A
           + "0 0 0 0 0 0 0\n"                       //
           + range + " 1000 4000 0x1 0x0\n"          // transmit range: 1 to 4 W
           + "0 0 0 0 0 0 0\n"                       //
           + "0x1 10000\n0 0\n"                      // tuning step: 10 kHz
           + "0x1 6000\n0 0\n"                       // filter
           + "0\n0\n0\n0\n"                          // RIT, XIT, IF shift, announces
           + "\n\n"                                  // preamplifiers, attenuators
           + "0x0\n0x0\n0x40000000\n0x0\n0x0\n0x0\n" // functions, levels (STRENGTH to read), parameters
           + "vfo_ops=0x60\nptt_type=0x1\ntargetable_vfo=0x0\n" // vfo_ops: UP and DOWN
             "has_set_vfo=1\nhas_get_vfo=1\nhas_set_freq=1\nhas_get_freq=1\n"
             "has_set_conf=0\nhas_get_conf=0\nhas_power2mW=0\nhas_mW2power=0\n"
             "timeout=1000\nrig_model=2\nrigctld_version=QLM\ndone\n";
}

// Formats the range as "\t26965000 Hz - 27405000 Hz\n" for the fallback band. The same text is
// used under the TX ranges and the RX ranges.
std::string dumpCaps(const Controller& c) {
    const auto [low, high] = tableRange(c);
    const std::string range = "\t" + std::to_string(low) + " Hz - " + std::to_string(high) + " Hz\n";
    // Everything up to the "Can ..." lines is fixed, including 9 banks and memories 0..99,
    // whatever the open table holds.
    std::string caps = "Caps dump for model: 2\n"
                       "Model name:\tQLM\n"
                       "Mfg name:\tQLM\n"
                       "Backend version:\t4.0\n"
                       "Backend copyright:\tQLM\n"
                       "Backend status:\tStable\n"
                       "Rig type:\tTransceiver\n"
                       "PTT type:\tNone\n"
                       "DCD type:\tRig capable\n"
                       "Port type:\tNetwork link\n"
                       "Write delay: 0mS, timeout 1000mS, 0 retry\n"
                       "Post Write delay: 0mS\n"
                       "Has targetable VFO: N\n"
                       "Has async data support: N\n"
                       "Announce: 0x0\n"
                       "Max RIT: -0.0kHz/+0.0kHz\n"
                       "Max XIT: -0.0kHz/+0.0kHz\n"
                       "Max IF-SHIFT: -0.0kHz/+0.0kHz\n"
                       "Preamp: None\n"
                       "Attenuator: None\n"
                       "AGC levels: \n"
                       "CTCSS: None\n"
                       "DCS: None\n"
                       "Get functions: \n"
                       "Set functions: \n"
                       "Get level: STRENGTH(0..0/0) \n"
                       "Set level: \n"
                       "Get parameters: \n"
                       "Set parameters: \n"
                       "Mode list: AM \n"
                       "VFO list: VFOA \n"
                       "VFO Ops: UP DOWN \n"
                       "Scan Ops: MEM PROG VFO STOP \n"
                       "Number of banks:\t9\n"
                       "Memory name desc size:\t0\n"
                       "Memories:\n"
                       "\t0..99:   \tMEM\n"
                       "\t  Mem caps: FREQ \n"
                       "TX ranges #1 for QLM:\n" +
                       range +
                       "\t\tVFO list: VFOA \n"
                       "\t\tMode list: AM \n"
                       "\t\tAntenna list: \n"
                       "\t\tLow power: 1 W, High power: 4 W\n"
                       "RX ranges #1 for QLM:\n" +
                       range +
                       "\t\tVFO list: VFOA \n"
                       "\t\tMode list: AM \n"
                       "\t\tAntenna list: \n"
                       "Tuning steps:\n"
                       "\t10.0000 kHz:   \tAM \n"
                       "Tuning steps status:\tOK (0)\n"
                       "Filters:\n"
                       "\t6.0000 kHz:   \tAM \n"
                       "Bandwidths:\n"
                       "\tAM\tNormal: 6.0000 kHz,\tNarrow: 0.0 Hz,\tWide: 0.0 Hz\n"
                       "Has priv data:\tN\n";
    // The "Can ..." lines, in rigctld's order: Y for what QLM does.
    static constexpr std::pair<const char*, bool> kCan[] = {
        {"Has Init", true},
        {"Has Cleanup", true},
        {"Has Open", true},
        {"Has Close", true},
        {"Can set Conf", false},
        {"Can get Conf", false},
        {"Can set Frequency", true},
        {"Can get Frequency", true},
        {"Can set Mode", true},
        {"Can get Mode", true},
        {"Can set VFO", true},
        {"Can get VFO", true},
        {"Can set PTT", false},
        {"Can get PTT", true},
        {"Can get DCD", true},
        {"Can set Repeater Duplex", false},
        {"Can get Repeater Duplex", false},
        {"Can set Repeater Offset", false},
        {"Can get Repeater Offset", false},
        {"Can set Split Freq", true},
        {"Can get Split Freq", true},
        {"Can set Split Mode", false},
        {"Can get Split Mode", false},
        {"Can set Split VFO", true},
        {"Can get Split VFO", true},
        {"Can set Tuning Step", false},
        {"Can get Tuning Step", false},
        {"Can set RIT", false},
        {"Can get RIT", false},
        {"Can set XIT", false},
        {"Can get XIT", false},
        {"Can set CTCSS", false},
        {"Can get CTCSS", false},
        {"Can set DCS", false},
        {"Can get DCS", false},
        {"Can set CTCSS Squelch", false},
        {"Can get CTCSS Squelch", false},
        {"Can set DCS Squelch", false},
        {"Can get DCS Squelch", false},
        {"Can set Power Stat", false},
        {"Can get Power Stat", true},
        {"Can Reset", false},
        {"Can get Ant", false},
        {"Can set Ant", false},
        {"Can set Transceive", false},
        {"Can get Transceive", false},
        {"Can set Func", false},
        {"Can get Func", false},
        {"Can set Level", false},
        {"Can get Level", true},
        {"Can set Param", false},
        {"Can get Param", false},
        {"Can send DTMF", false},
        {"Can recv DTMF", false},
        {"Can send Morse", false},
        {"Can send Voice", false},
        {"Can decode Events", false},
        {"Can set Bank", true},
        {"Can set Mem", true},
        {"Can get Mem", true},
        {"Can set Channel", false},
        {"Can get Channel", false},
        {"Can ctl Mem/VFO", true},
        {"Can Scan", true},
        {"Can get Info", false},
        {"Can get power2mW", false},
        {"Can get mW2power", false},
    };
    // Each entry becomes one tab-separated line, such as "Can set Frequency:\tY", in the order of
    // kCan.
    for (const auto& [what, can] : kCan)
        caps += std::string(what) + ":\t" + (can ? "Y" : "N") + "\n";
    // A blank line and a warnings count of 0 close the dump.
    caps += "\nOverall backend warnings: 0\n";
    return caps;
}

} // namespace qlm::remote
