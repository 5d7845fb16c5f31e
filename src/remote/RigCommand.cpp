/*
 * Holds the command table of the rigctld protocol and the lookups a parsed line goes through to
 * find its command. Each RigCommand gives a one-letter short form and a long name, followed by the
 * number of arguments and whether the command answers a value. writeAnswer reads those last two to
 * decide how many arguments to echo and whether a plain answer ends in a report line. A short form
 * of 0 means the command can be named only in full. findShort therefore refuses a 0 outright, so
 * those commands are reachable only through findLong. aimsAtVfo reports every command not on its
 * own list as one that takes a VFO.
 */
#include "remote/RigCommand.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace qlm::remote {

namespace {

// Hamlib's command table (rigctld 4.5), so that a command it knows and QLM does not serve
// answers "not implemented" while a name nobody knows answers a protocol error.
constexpr std::array kCommands{
    RigCommand{'F', "set_freq", 1, false},
    RigCommand{'f', "get_freq", 0, true},
    RigCommand{'M', "set_mode", 2, false},
    RigCommand{'m', "get_mode", 0, true},
    RigCommand{'I', "set_split_freq", 1, false},
    RigCommand{'i', "get_split_freq", 0, true},
    RigCommand{'X', "set_split_mode", 2, false},
    RigCommand{'x', "get_split_mode", 0, true},
    RigCommand{'K', "set_split_freq_mode", 3, false},
    RigCommand{'k', "get_split_freq_mode", 0, true},
    RigCommand{'S', "set_split_vfo", 2, false},
    RigCommand{'s', "get_split_vfo", 0, true},
    RigCommand{'N', "set_ts", 1, false},
    RigCommand{'n', "get_ts", 0, true},
    RigCommand{'L', "set_level", 2, false},
    RigCommand{'l', "get_level", 1, true},
    RigCommand{'U', "set_func", 2, false},
    RigCommand{'u', "get_func", 1, true},
    RigCommand{'P', "set_parm", 2, false},
    RigCommand{'p', "get_parm", 1, true},
    RigCommand{'G', "vfo_op", 1, false},
    RigCommand{'g', "scan", 2, false},
    RigCommand{'A', "set_trn", 1, false},
    RigCommand{'a', "get_trn", 0, true},
    RigCommand{'R', "set_rptr_shift", 1, false},
    RigCommand{'r', "get_rptr_shift", 0, true},
    RigCommand{'O', "set_rptr_offs", 1, false},
    RigCommand{'o', "get_rptr_offs", 0, true},
    RigCommand{'C', "set_ctcss_tone", 1, false},
    RigCommand{'c', "get_ctcss_tone", 0, true},
    RigCommand{'D', "set_dcs_code", 1, false},
    RigCommand{'d', "get_dcs_code", 0, true},
    RigCommand{0, "set_ctcss_sql", 1, false},
    RigCommand{0, "get_ctcss_sql", 0, true},
    RigCommand{0, "set_dcs_sql", 1, false},
    RigCommand{0, "get_dcs_sql", 0, true},
    RigCommand{'V', "set_vfo", 1, false},
    RigCommand{'v', "get_vfo", 0, true},
    RigCommand{'T', "set_ptt", 1, false},
    RigCommand{'t', "get_ptt", 0, true},
    RigCommand{'E', "set_mem", 1, false},
    RigCommand{'e', "get_mem", 0, true},
    RigCommand{'H', "set_channel", 1, false},
    RigCommand{'h', "get_channel", 2, false},
    RigCommand{'B', "set_bank", 1, false},
    RigCommand{'_', "get_info", 0, true},
    RigCommand{'J', "set_rit", 1, false},
    RigCommand{'j', "get_rit", 0, true},
    RigCommand{'Z', "set_xit", 1, false},
    RigCommand{'z', "get_xit", 0, true},
    RigCommand{'Y', "set_ant", 2, false},
    RigCommand{'y', "get_ant", 1, true},
    RigCommand{0, "set_powerstat", 1, false},
    RigCommand{0, "get_powerstat", 0, true},
    RigCommand{0, "send_dtmf", 1, false},
    RigCommand{0, "recv_dtmf", 0, true},
    RigCommand{0, "reset", 1, false},
    RigCommand{'w', "send_cmd", 1, true},
    RigCommand{'W', "send_cmd_rx", 2, true},
    RigCommand{'b', "send_morse", 1, false},
    RigCommand{0, "stop_morse", 0, false},
    RigCommand{0, "wait_morse", 0, false},
    RigCommand{0, "send_voice_mem", 1, false},
    RigCommand{0, "get_dcd", 0, true},
    RigCommand{0, "set_twiddle", 1, false},
    RigCommand{0, "get_twiddle", 0, true},
    RigCommand{0, "uplink", 1, false},
    RigCommand{0, "set_cache", 1, false},
    RigCommand{0, "get_cache", 0, true},
    RigCommand{'2', "power2mW", 3, true},
    RigCommand{'4', "mW2power", 3, true},
    RigCommand{'1', "dump_caps", 0, false},
    RigCommand{'3', "dump_conf", 0, false},
    RigCommand{0, "dump_state", 0, true},
    RigCommand{0, "chk_vfo", 0, false},
    RigCommand{0, "set_vfo_opt", 1, false},
    RigCommand{0, "get_vfo_info", 1, true},
    RigCommand{0, "get_rig_info", 0, true},
    RigCommand{0, "get_vfo_list", 0, true},
    RigCommand{0, "get_modes", 0, true},
    RigCommand{0, "get_clock", 0, false},
    RigCommand{0, "set_clock", 1, false},
    RigCommand{0, "halt", 0, false},
    RigCommand{0, "pause", 1, false},
    RigCommand{0, "password", 1, false},
    RigCommand{0, "get_mode_bandwidths", 1, false},
    RigCommand{0, "set_separator", 1, false},
    RigCommand{0, "get_separator", 0, false},
    RigCommand{0, "set_lock_mode", 1, false},
    RigCommand{0, "get_lock_mode", 0, false},
    RigCommand{0, "send_raw", 2, true},
};

} // namespace

// Inverts a list: any command name not in kNoVfo aims at a VFO, so get_freq does and get_dcd does
// not. The array's size is fixed at the 48 names given. Adding a name means raising that count,
// and a longer list than the count does not compile.
bool aimsAtVfo(const RigCommand& command) {
    // The commands Hamlib's table marks as aiming at no VFO.
    static constexpr std::array<std::string_view, 48> kNoVfo{
        "set_parm",      "get_parm",       "set_trn",        "get_trn",      "set_vfo",       "get_vfo",
        "set_channel",   "get_channel",    "get_info",       "set_powerstat", "get_powerstat", "send_dtmf",
        "recv_dtmf",     "send_cmd",       "send_cmd_rx",    "reset",        "send_morse",    "stop_morse",
        "wait_morse",    "send_voice_mem", "get_dcd",        "uplink",       "set_twiddle",   "get_twiddle",
        "set_cache",     "get_cache",      "power2mW",       "mW2power",     "dump_caps",     "dump_conf",
        "dump_state",    "chk_vfo",        "set_vfo_opt",    "get_vfo_info", "get_rig_info",  "get_vfo_list",
        "get_modes",     "get_clock",      "set_clock",      "halt",         "pause",         "password",
        "set_separator", "get_separator",  "set_lock_mode",  "get_lock_mode", "get_mode_bandwidths",
        "send_raw"};
    // The comparison is by string_view, so it matches on the name's characters rather than on the
    // pointer.
    return std::find(kNoVfo.begin(), kNoVfo.end(), std::string_view(command.name)) == kNoVfo.end();
}

const RigCommand* findShort(char shortForm) {
    // Without this check, a 0 would match the first table entry that has no short form.
    if (shortForm == 0)
        return nullptr;
    // Letters are compared case-sensitively, so 'F' finds set_freq and 'f' finds get_freq. The
    // first match in table order is returned.
    for (const RigCommand& c : kCommands)
        if (c.shortForm == shortForm)
            return &c;
    return nullptr;
}

const RigCommand* findLong(std::string_view name) {
    // A linear search over the whole table, exact and case-sensitive, returning a pointer into the
    // static table or nullptr for a name it does not hold.
    for (const RigCommand& c : kCommands)
        if (name == c.name)
            return &c;
    return nullptr;
}

} // namespace qlm::remote
