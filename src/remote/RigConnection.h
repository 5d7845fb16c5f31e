#pragma once

#include "remote/LineReader.h"
#include "remote/RigLine.h"

#include <cstddef>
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

    explicit RigConnection(Controller& controller) : controller_(controller) {}

    // Takes the client's bytes up to the end of one answered line, or all of them when no line ends there,
    // and appends the answer to `out`. Returns how many bytes it took. After "q" it takes everything and
    // answers nothing more.
    std::size_t feed(std::string_view bytes, std::string& out);
    // The client said goodbye: close once the answer is out.
    bool closing() const { return closing_; }

private:
    void answer(std::string& out);
    void answerCommand(const RigCommand& command, std::string& out);

    Controller& controller_;
    LineReader reader_{kLineCap};
    RigLine line_;
    bool closing_ = false;
};

} // namespace qlm::remote
