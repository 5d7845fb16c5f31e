#pragma once

#include "remote/LineReader.h"
#include "remote/RigLine.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qlm::remote {

class RigDesk;
struct RigCommand;
struct RigJob;

// One client's conversation in the network rig-control protocol (the protocol of Hamlib's rigctld, which
// Hamlib's rig model 2 "NET rigctl" speaks): bytes in, answers out, one command per line. Plain answers
// are the values alone, one a line, or "RPRT n" for a command that sets; the extended answers name the
// command and label each value.
//
// Reads are answered at once from the snapshot the main cycle's last tick published. A command that acts
// is left at the desk for the next tick, which carries it out as the operator's controls do; the
// conversation takes no more lines until its answer is back, so the client's next read sees what it did
// and a client has at most one command in the tick's hands.
class RigConnection {
public:
    static constexpr std::size_t kLineCap = 1024;
    static constexpr int kMaxFailures = 5;           // wrong passwords before the connection closes
    static constexpr std::int64_t kLoginMs = 30'000; // to log in, when a login is set
    static constexpr std::int64_t kIdleMs = 60'000;  // without a byte from the client
    static constexpr std::int64_t kLineMs = 10'000;  // with an unfinished line

    // With a stored key (rigkey), the client must log in with "\password KEY" before anything but
    // \chk_vfo, \dump_state and q is answered. Times are milliseconds on any steady clock.
    explicit RigConnection(RigDesk& desk, std::string storedKey = {}, std::int64_t nowMs = 0);
    ~RigConnection();

    // Takes the client's bytes up to the end of one answered line, or all of them when no line ends there,
    // and appends the answer to `out`. Returns how many bytes it took: none while a command waits for the
    // tick. After "q" it takes everything and answers nothing more.
    std::size_t feed(std::string_view bytes, std::string& out, std::int64_t nowMs = 0);
    // A command waits for the tick.
    bool waiting() const;
    // Appends the answer of a command the tick has carried out; false while there is none.
    bool collect(std::string& out);
    // The client said goodbye, or failed to log in too often: close once the answer is out.
    bool closing() const { return closing_; }

    // Why the connection should be closed now for its silence, or empty: no login within kLoginMs, no byte
    // within kIdleMs, an unfinished line for kLineMs; the last two not while a command waits for the tick.
    std::string expired(std::int64_t nowMs) const;
    // What the log should hear of this conversation since the last call (a wrong password), or empty.
    std::string takeNote();

private:
    void answer(std::string& out);
    void logIn(std::string& out);

    RigDesk& desk_;
    LineReader reader_{kLineCap};
    RigLine line_;
    std::shared_ptr<RigJob> job_; // the command the tick has in hand
    bool closing_ = false;
    bool vfoMode_ = false; // \set_vfo_opt 1: commands that aim at a VFO name it first
    std::string storedKey_;
    bool loggedIn_;
    int failures_ = 0;
    std::string note_;
    std::int64_t openedMs_;
    std::int64_t lastBytesMs_;
    std::int64_t lineStartedMs_ = -1; // an unfinished line's first byte, or -1
};

} // namespace qlm::remote
