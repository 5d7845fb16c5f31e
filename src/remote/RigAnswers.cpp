#include "remote/RigAnswers.h"

#include "core/TextNumber.h"
#include "port/PortIo.h"
#include "remote/RigCommand.h"
#include "remote/RigFrequency.h"
#include "shell/Controller.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>

namespace qlm::remote {

namespace {

constexpr const char* kMode = "AM";
constexpr const char* kPassband = "6000";
// Signal strength in dB relative to S9: S9 with a signal on the tuned code, S0 without.
constexpr const char* kStrengthSignal = "0";
constexpr const char* kStrengthNone = "-54";
// The CB band, for a table that holds no frequency.
constexpr std::int64_t kBandLow = 26965000;
constexpr std::int64_t kBandHigh = 27405000;

using Args = std::vector<std::string>;

std::optional<int> integer(std::string_view text) {
    const auto value = wholeNumber(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

// The names Hamlib gives a VFO. The radio has one, which answers to all of them: Hamlib's client switches
// VFOs around a split or a read of VFO B on a radio that cannot aim a command at one, and would fail there.
bool isVfoName(std::string_view name) {
    static constexpr std::array kNames{"VFOA", "VFOB", "VFOC", "currVFO", "MEM",      "VFO",
                                       "TX",   "RX",   "Main", "MainA",   "MainB",    "MainC",
                                       "Sub",  "SubA", "SubB", "SubC",    "otherVFO", "AllVFOs"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

std::string hertzText(std::int64_t hertz) { return std::to_string(hertz) + ".000000"; }

std::string dumpState(const Controller& c) {
    std::int64_t low = 0;
    std::int64_t high = 0;
    c.table().forEachTag([&](const std::string& tag) {
        if (const auto hz = tagHertz(tag)) {
            low = low == 0 ? *hz : std::min(low, *hz);
            high = std::max(high, *hz);
        }
    });
    if (low == 0) {
        low = kBandLow;
        high = kBandHigh;
    }
    const std::string range = hertzText(low) + " " + hertzText(high) + " 0x1";
    // The layout rigctld's \dump_state has in protocol 1: what rig model 2 reads when it opens.
    return "1\n"                                     // protocol version
           "2\n"                                     // rig model
           "0\n"                                     // ITU region
           + range + " -1 -1 0x1 0x0\n"              // receive range: AM, VFO A
           + "0 0 0 0 0 0 0\n"                       //
           + range + " 1000 4000 0x1 0x0\n"          // transmit range: 1 to 4 W
           + "0 0 0 0 0 0 0\n"                       //
           + "0x1 10000\n0 0\n"                      // tuning step: 10 kHz
           + "0x1 " + kPassband + "\n0 0\n"          // filter
           + "0\n0\n0\n0\n"                          // RIT, XIT, IF shift, announces
           + "\n\n"                                  // preamplifiers, attenuators
           + "0x0\n0x0\n0x40000000\n0x0\n0x0\n0x0\n" // functions, levels (STRENGTH to read), parameters
           + "vfo_ops=0x0\nptt_type=0x1\ntargetable_vfo=0x0\n"
             "has_set_vfo=1\nhas_get_vfo=1\nhas_set_freq=1\nhas_get_freq=1\n"
             "has_set_conf=0\nhas_get_conf=0\nhas_power2mW=0\nhas_mW2power=0\n"
             "timeout=1000\nrig_model=2\nrigctld_version=QLM\ndone\n";
}

int getFreq(Controller& c, RigReply& r) {
    const auto hz = tagHertz(c.tunedTag());
    if (!hz)
        return kRigNotAvailable;
    r.values.emplace_back("Frequency", std::to_string(*hz));
    return kRigOk;
}

int setFreq(Controller& c, const Args& a) {
    if (a.empty())
        return kRigInvalid;
    const auto tag = hertzTag(a[0]);
    return tag && c.tuneTag(*tag) ? kRigOk : kRigInvalid;
}

int setMode(const Args& a) {
    if (a.size() < 2 || !integer(a[1]))
        return kRigInvalid;
    return a[0] == kMode ? kRigOk : kRigInvalid;
}

int setVfo(const Args& a) { return !a.empty() && isVfoName(a[0]) ? kRigOk : kRigInvalid; }

int setPtt(const Args& a) {
    if (a.empty() || !integer(a[0]))
        return kRigInvalid;
    return kRigNotAvailable;
}

int setSplitVfo(Controller& c, const Args& a) {
    const auto split = a.empty() ? std::nullopt : integer(a[0]);
    if (!split || (*split != 0 && *split != 1) || a.size() < 2 || !isVfoName(a[1]))
        return kRigInvalid;
    c.setSplit(*split == 1);
    return kRigOk;
}

int getSplitFreq(Controller& c, RigReply& r) {
    const auto hz = tagHertz(c.panel().TX.get());
    if (!hz)
        return kRigNotAvailable;
    r.values.emplace_back("TX Frequency", std::to_string(*hz));
    return kRigOk;
}

int setSplitFreq(Controller& c, const Args& a) {
    if (a.empty())
        return kRigInvalid;
    const auto tag = hertzTag(a[0]);
    return tag && c.setTxTag(*tag) ? kRigOk : kRigInvalid;
}

int getLevel(Controller& c, const Args& a, RigReply& r) {
    if (a.empty() || a[0] != "STRENGTH")
        return kRigInvalid;
    r.values.emplace_back("", c.boardStatus() == kStatusSignal ? kStrengthSignal : kStrengthNone);
    return kRigOk;
}

int getMem(Controller& c, RigReply& r) {
    const int slot = c.bankSlot();
    if (slot < 0)
        return kRigNotAvailable;
    r.values.emplace_back("Memory#", std::to_string(slot));
    return kRigOk;
}

int setMem(Controller& c, const Args& a) {
    const auto slot = a.empty() ? std::nullopt : integer(a[0]);
    return slot && c.pickBankSlot(*slot) ? kRigOk : kRigInvalid;
}

} // namespace

int answerRig(Controller& c, const RigCommand& command, const Args& a, RigReply& r) {
    const std::string_view name = command.name;
    if (name == "get_freq")
        return getFreq(c, r);
    if (name == "set_freq")
        return setFreq(c, a);
    if (name == "get_mode") {
        r.values = {{"Mode", kMode}, {"Passband", kPassband}};
        return kRigOk;
    }
    if (name == "set_mode")
        return setMode(a);
    if (name == "get_vfo") {
        r.values = {{"VFO", "VFOA"}};
        return kRigOk;
    }
    if (name == "set_vfo")
        return setVfo(a);
    if (name == "get_ptt") {
        r.values = {{"PTT", c.boardStatus() == kStatusTransmit ? "1" : "0"}};
        return kRigOk;
    }
    if (name == "set_ptt")
        return setPtt(a);
    if (name == "get_split_vfo") {
        const bool split = c.panel().OPTIONsplit2.get();
        r.values = {{"Split", split ? "1" : "0"}, {"TX VFO", split ? "VFOB" : "VFOA"}};
        return kRigOk;
    }
    if (name == "set_split_vfo")
        return setSplitVfo(c, a);
    if (name == "get_split_freq")
        return getSplitFreq(c, r);
    if (name == "set_split_freq")
        return setSplitFreq(c, a);
    if (name == "get_level")
        return getLevel(c, a, r);
    if (name == "get_mem")
        return getMem(c, r);
    if (name == "set_mem")
        return setMem(c, a);
    if (name == "get_powerstat") {
        r.values = {{"Power Status", "1"}};
        return kRigOk;
    }
    if (name == "get_lock_mode") {
        // Hamlib's client asks before every set_mode and reads a refusal as a lock.
        r.values = {{"Locked", "0"}};
        return kRigOk;
    }
    if (name == "chk_vfo") {
        r.values = {{"ChkVFO", "0"}};
        return kRigOk;
    }
    if (name == "dump_state") {
        r.lines = dumpState(c);
        return kRigOk;
    }
    return kRigNotImplemented;
}

} // namespace qlm::remote
