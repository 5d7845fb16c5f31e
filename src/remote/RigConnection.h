#pragma once

#include "remote/LineReader.h"
#include "remote/RigLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qlm {
class Controller;
}

namespace qlm::remote {

struct RigCommand;
struct RigReply;

// One client's conversation in the network rig-control protocol (the protocol of Hamlib's rigctld, which
// Hamlib's rig model 2 "NET rigctl" speaks): bytes in, answers out, one command per line. Plain answers
// are the values alone, one a line, or "RPRT n" for a command that sets; the extended answers name the
// command and label each value. Commands act through the controller as the operator's actions do.
class RigConnection {
public:
    static constexpr std::size_t kLineCap = 1024;
    static constexpr int kMaxFailures = 5;           // wrong passwords before the connection closes
    static constexpr std::int64_t kLoginMs = 30'000; // to log in, when a login is set
    static constexpr std::int64_t kIdleMs = 60'000;  // without a byte from the client
    static constexpr std::int64_t kLineMs = 10'000;  // with an unfinished line

    // With a stored key (rigkey), the client must log in with "\password KEY" before anything but
    // \chk_vfo, \dump_state and q is answered. Times are milliseconds on any steady clock.
    explicit RigConnection(Controller& controller, std::string storedKey = {}, std::int64_t nowMs = 0);

    // Takes the client's bytes up to the end of one answered line, or all of them when no line ends there,
    // and appends the answer to `out`. Returns how many bytes it took. After "q" it takes everything and
    // answers nothing more.
    std::size_t feed(std::string_view bytes, std::string& out, std::int64_t nowMs = 0);
    // The client said goodbye, or failed to log in too often: close once the answer is out.
    bool closing() const { return closing_; }

    // Why the connection should be closed now for its silence, or empty: no login within kLoginMs, no byte
    // within kIdleMs, an unfinished line for kLineMs.
    std::string expired(std::int64_t nowMs) const;
    // What the log should hear of this conversation since the last call (a wrong password), or empty.
    std::string takeNote();

private:
    void answer(std::string& out);
    void answerCommand(const RigCommand& command, std::string& out);

    void logIn(std::string& out);

    Controller& controller_;
    LineReader reader_{kLineCap};
    RigLine line_;
    bool closing_ = false;
    std::string storedKey_;
    bool loggedIn_;
    int failures_ = 0;
    std::string note_;
    std::int64_t openedMs_;
    std::int64_t lastBytesMs_;
    std::int64_t lineStartedMs_ = -1; // an unfinished line's first byte, or -1
};

} // namespace qlm::remote
