#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qlm {
class Controller;
}

namespace qlm::remote {

struct RigCommand;

// What a command answers: labelled values (the label shows in the extended answer only), then lines of
// text that stand as they are.
struct RigReply {
    std::vector<std::pair<std::string, std::string>> values;
    std::string lines;
};

// Carries out one command with its arguments. Returns 0 or the protocol's negative error code; on an
// error the reply is not sent.
int answerRig(Controller& controller, const RigCommand& command, const std::vector<std::string>& args,
              RigReply& reply);

} // namespace qlm::remote
