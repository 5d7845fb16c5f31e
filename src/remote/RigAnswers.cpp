/*
 * Answers the commands of the rigctld protocol for a radio with a single VFO that works in AM
 * only. actsOnRig sorts the commands. The ones that change the radio or read the table go to
 * actOnRig, which calls the Controller. Every other command goes to readRig, which answers from a
 * RigSnapshot alone. Both fill a RigReply and return kRigOk or a negative protocol code.
 * writeAnswer then turns that code and reply into the plain or extended text a client reads. Mode,
 * passband and signal strength are fixed values, so a client always sees AM with 6000 Hz and
 * either 0 or -54 dB.
 */
#include "remote/RigAnswers.h"

#include "core/TextNumber.h"
#include "port/PortIo.h"
#include "remote/RigCaps.h"
#include "remote/RigCommand.h"
#include "remote/RigFrequency.h"
#include "remote/RigLine.h"
#include "remote/RigSnapshot.h"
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

using Args = std::vector<std::string>;

// Narrows wholeNumber's result to int, so text out of int's range, such as "99999999999", counts
// as no number rather than wrapping.
std::optional<int> integer(std::string_view text) {
    const auto value = wholeNumber(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

bool is(const RigCommand& command, std::string_view name) { return name == command.name; }

// --- Reads, from the snapshot ---

int getFreq(const RigSnapshot& s, RigReply& r) {
    if (!s.hertz)
        return kRigNotAvailable;
    r.values.emplace_back("Frequency", std::to_string(*s.hertz));
    return kRigOk;
}

// Only mode "AM" with an integer passband is accepted, and the passband's value is not checked.
// "AM 6000" answers ok, "FM 6000" and "AM wide" answer invalid.
int setMode(const Args& a) {
    if (a.size() < 2 || !integer(a[1]))
        return kRigInvalid;
    return a[0] == kMode ? kRigOk : kRigInvalid;
}

int setVfo(const Args& a) { return !a.empty() && isVfoName(a[0]) ? kRigOk : kRigInvalid; }

// A well-formed request still answers not available; only a missing or non-integer argument
// answers invalid.
int setPtt(const Args& a) {
    if (a.empty() || !integer(a[0]))
        return kRigInvalid;
    return kRigNotAvailable;
}

int getSplitFreq(const RigSnapshot& s, RigReply& r) {
    if (!s.txHertz)
        return kRigNotAvailable;
    r.values.emplace_back("TX Frequency", std::to_string(*s.txHertz));
    return kRigOk;
}

int getLevel(const RigSnapshot& s, const Args& a, RigReply& r) {
    if (a.empty() || a[0] != "STRENGTH")
        return kRigInvalid;
    // The empty label means the extended answer shows the bare number, with no "label: " before
    // it.
    r.values.emplace_back("", s.status == kStatusSignal ? kStrengthSignal : kStrengthNone);
    return kRigOk;
}

int getMem(const RigSnapshot& s, RigReply& r) {
    // A negative bankSlot answers not available rather than reporting a slot.
    if (s.bankSlot < 0)
        return kRigNotAvailable;
    r.values.emplace_back("Memory#", std::to_string(s.bankSlot));
    return kRigOk;
}

int getVfoInfo(const RigSnapshot& s, const Args& a, RigReply& r) {
    if (a.empty() || !isVfoName(a[0]))
        return kRigInvalid;
    // An unknown frequency shows as 0 here, whereas get_freq refuses with not available.
    r.values = {{"Freq", std::to_string(s.hertz.value_or(0))},
                {"Mode", kMode},
                {"Width", kPassband},
                {"Split", s.split ? "1" : "0"},
                {"SatMode", "0"}};
    return kRigOk;
}

// --- Acts, on the behaviour's thread ---

int setFreq(Controller& c, const Args& a) {
    if (a.empty())
        return kRigInvalid;
    // A frequency that hertzTag cannot turn into a tag and a tag the controller will not tune both
    // answer invalid.
    const auto tag = hertzTag(a[0]);
    return tag && c.tuneTag(*tag) ? kRigOk : kRigInvalid;
}

int setSplitVfo(Controller& c, const Args& a) {
    const auto split = a.empty() ? std::nullopt : integer(a[0]);
    // The split flag must be exactly 0 or 1 and must be followed by a VFO name. That name is
    // checked but not used further.
    if (!split || (*split != 0 && *split != 1) || a.size() < 2 || !isVfoName(a[1]))
        return kRigInvalid;
    c.setSplit(*split == 1);
    return kRigOk;
}

int setSplitFreq(Controller& c, const Args& a) {
    if (a.empty())
        return kRigInvalid;
    const auto tag = hertzTag(a[0]);
    return tag && c.setTxTag(*tag) ? kRigOk : kRigInvalid;
}

int setMem(Controller& c, const Args& a) {
    const auto slot = a.empty() ? std::nullopt : integer(a[0]);
    return slot && c.pickBankSlot(*slot) ? kRigOk : kRigInvalid;
}

int setBank(Controller& c, const Args& a) {
    const auto bank = a.empty() ? std::nullopt : integer(a[0]);
    return bank && c.chooseBank(*bank) ? kRigOk : kRigInvalid;
}

// G: the VFO operations Hamlib names; QLM does UP and DOWN, as TUNE UP and TUNE DOWN do.
int vfoOp(Controller& c, const Args& a) {
    static constexpr std::array kKnown{"CPY",       "XCHG", "FROM_VFO", "TO_VFO", "MCL",   "BAND_UP",
                                       "BAND_DOWN", "LEFT", "RIGHT",    "TUNE",   "TOGGLE"};
    if (a.empty())
        return kRigInvalid;
    if (a[0] == "UP" || a[0] == "DOWN")
        return c.stepTuning(a[0] == "UP") ? kRigOk : kRigNotAvailable;
    // An operation Hamlib knows but the radio does not do answers not available, and any other
    // word answers invalid.
    return std::find(kKnown.begin(), kKnown.end(), a[0]) != kKnown.end() ? kRigNotAvailable : kRigInvalid;
}

// g: VFO is SCAN through the table (or the bank), MEM is MEMO SCAN through the presets, PROG is SEEK
// (scan to the next signal and stop there); STOP ends whichever runs.
int scan(Controller& c, const Args& a) {
    // The second argument must be an integer even for STOP, but its value is never read.
    if (a.size() < 2 || !integer(a[1]))
        return kRigInvalid;
    const std::string& kind = a[0];
    if (kind == "STOP") {
        c.stopScanning();
        return kRigOk;
    }
    if (kind == "VFO")
        return c.startScanning(Controller::Button::Scan) ? kRigOk : kRigNotAvailable;
    if (kind == "MEM")
        return c.startScanning(Controller::Button::MemoScan) ? kRigOk : kRigNotAvailable;
    if (kind == "PROG")
        return c.startScanning(Controller::Button::Seek) ? kRigOk : kRigNotAvailable;
    return kRigNotAvailable; // what rigctld answers for a scan the radio lacks, and for a name it does not
                             // know
}

} // namespace

bool isVfoName(std::string_view name) {
    static constexpr std::array kNames{"VFOA", "VFOB", "VFOC", "currVFO", "MEM",      "VFO",
                                       "TX",   "RX",   "Main", "MainA",   "MainB",    "MainC",
                                       "Sub",  "SubA", "SubB", "SubC",    "otherVFO", "AllVFOs"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

bool actsOnRig(const RigCommand& command) {
    static constexpr std::array kActs{"set_freq", "set_split_vfo", "set_split_freq", "set_mem",  "set_bank",
                                      "vfo_op",   "scan",          "dump_state",     "dump_caps"};
    // dump_state and dump_caps are in this list because both read the open table's frequency range
    // through the controller.
    return std::find_if(kActs.begin(), kActs.end(), [&](const char* n) { return is(command, n); }) !=
           kActs.end();
}

// A name with no branch below returns not implemented. That includes the commands actsOnRig
// selects, so the caller must route those to actOnRig before anything reaches here.
int readRig(const RigSnapshot& s, bool vfoMode, const RigCommand& command, const Args& a, RigReply& r) {
    const std::string_view name = command.name;
    if (name == "get_freq")
        return getFreq(s, r);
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
        r.values = {{"PTT", s.status == kStatusTransmit ? "1" : "0"}};
        return kRigOk;
    }
    if (name == "set_ptt")
        return setPtt(a);
    if (name == "get_split_vfo") {
        // While split is on, the transmit frequency is reported as VFO B, though the radio has one
        // VFO.
        r.values = {{"Split", s.split ? "1" : "0"}, {"TX VFO", s.split ? "VFOB" : "VFOA"}};
        return kRigOk;
    }
    if (name == "get_split_freq")
        return getSplitFreq(s, r);
    if (name == "get_level")
        return getLevel(s, a, r);
    if (name == "get_mem")
        return getMem(s, r);
    if (name == "get_dcd") {
        // The squelch is open exactly when the board reports a signal on the tuned code.
        r.values = {{"DCD", s.status == kStatusSignal ? "1" : "0"}};
        return kRigOk;
    }
    if (name == "get_vfo_info")
        return getVfoInfo(s, a, r);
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
        r.values = {{"ChkVFO", vfoMode ? "1" : "0"}};
        return kRigOk;
    }
    return kRigNotImplemented;
}

// Any command not handled by a branch below, including the ones readRig answers, returns not
// implemented.
int actOnRig(Controller& c, const RigCommand& command, const Args& a, RigReply& r) {
    const std::string_view name = command.name;
    if (name == "set_freq")
        return setFreq(c, a);
    if (name == "set_split_vfo")
        return setSplitVfo(c, a);
    if (name == "set_split_freq")
        return setSplitFreq(c, a);
    if (name == "set_mem")
        return setMem(c, a);
    if (name == "set_bank")
        return setBank(c, a);
    if (name == "vfo_op")
        return vfoOp(c, a);
    if (name == "scan")
        return scan(c, a);
    if (name == "dump_state") {
        r.lines = dumpState(c);
        return kRigOk;
    }
    if (name == "dump_caps") {
        r.lines = dumpCaps(c);
        return kRigOk;
    }
    return kRigNotImplemented;
}

void writeAnswer(const RigCommand& command, const RigLine& line, int code, const RigReply& reply,
                 std::string& out) {
    const bool extended = line.extended;
    // Plain answers always end each value with a newline; only extended ones use the line's
    // separator.
    const char separator = extended ? line.separator : '\n';
    const bool quiet = is(command, "chk_vfo"); // the one answer with neither head nor report
    if (extended && !quiet) {
        out += command.name;
        out += ':';
        // Echoes at most as many arguments as the command takes: "+\set_freq 27185000 extra" heads
        // its answer with "set_freq: 27185000".
        for (std::size_t i = 0; i < line.args.size() && i < static_cast<std::size_t>(command.inputs); ++i)
            out += ' ' + line.args[i];
        out += separator;
    }
    // On an error the values are dropped and only the report line follows. In extended mode the
    // echoed head has already been written before it.
    if (code != kRigOk) {
        out += "RPRT " + std::to_string(code) + "\n";
        return;
    }
    for (const auto& [label, value] : reply.values) {
        if (extended && !label.empty())
            out += label + ": ";
        out += value;
        // For chk_vfo the value ends in a newline even when the line asked for another separator.
        out += quiet ? '\n' : separator;
    }
    out += reply.lines;
    // A plain get command ends after its values, for example "27185000\n" for f. A plain set
    // command, and every extended answer, ends in "RPRT 0". So plain "F 27185000" answers just
    // "RPRT 0\n".
    if (!quiet && (extended || !command.answersValue))
        out += "RPRT 0\n";
}

} // namespace qlm::remote
