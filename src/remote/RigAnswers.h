#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qlm {
class Controller;
}

namespace qlm::remote {

struct RigCommand;
struct RigLine;
struct RigSnapshot;

// What a command answers: labelled values (the label shows in the extended answer only), then lines of
// text that stand as they are.
struct RigReply {
    std::vector<std::pair<std::string, std::string>> values;
    std::string lines;
};

// The names Hamlib gives a VFO. The radio has one, which answers to all of them: Hamlib's client switches
// VFOs around a split or a read of VFO B on a radio that cannot aim a command at one, and would fail there.
bool isVfoName(std::string_view name);

// Whether the command acts on the radio or reads the table, and so waits for the main cycle's next tick;
// every other command is answered from the snapshot at once.
bool actsOnRig(const RigCommand& command);

// Answers a command that does not act from what the last tick published. Returns 0 or the protocol's
// negative error code; on an error the reply is not sent. vfoMode: the connection's \set_vfo_opt.
int readRig(const RigSnapshot& snapshot, bool vfoMode, const RigCommand& command,
            const std::vector<std::string>& args, RigReply& reply);

// Carries out a command that acts, on the behaviour's thread, as the front panel's own controls do.
int actOnRig(Controller& controller, const RigCommand& command, const std::vector<std::string>& args,
             RigReply& reply);

// Appends the answer to a command, plain or extended as the line asked, as rigctld words it.
void writeAnswer(const RigCommand& command, const RigLine& line, int code, const RigReply& reply,
                 std::string& out);

} // namespace qlm::remote
