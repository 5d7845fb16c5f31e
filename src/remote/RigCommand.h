#pragma once

#include <string_view>

namespace qlm::remote {

// Answer codes of the protocol ("RPRT n"): 0 or a negated Hamlib error number.
inline constexpr int kRigOk = 0;
inline constexpr int kRigInvalid = -1;        // invalid parameter
inline constexpr int kRigNotImplemented = -4; // function not implemented
inline constexpr int kRigProtocol = -8;       // protocol error
inline constexpr int kRigNotAvailable = -11;  // feature not available
inline constexpr int kRigSecurity = -19;      // not logged in

// A command of the protocol as Hamlib's command table names it.
struct RigCommand {
    char shortForm;    // 0: reached by its long name only
    const char* name;  // the long name, also the head of an extended answer
    int inputs;        // arguments it takes, echoed in the head of an extended answer
    bool answersValue; // a plain answer is the value alone, without "RPRT 0"
};

// Whether the command aims at a VFO: in VFO mode (\set_vfo_opt 1) its first argument names one.
bool aimsAtVfo(const RigCommand& command);

// The command with this one-character form, or the long name, or nullptr.
const RigCommand* findShort(char shortForm);
const RigCommand* findLong(std::string_view name);

} // namespace qlm::remote
