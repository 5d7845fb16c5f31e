#pragma once

#include <string>

namespace qlm {
class Controller;
}

namespace qlm::remote {

// \dump_state: the radio's description in the layout rigctld gives it in protocol 1, which Hamlib's rig
// model 2 reads when it opens.
std::string dumpState(const Controller& controller);

// \dump_caps: what QLM can do, in the layout of rigctld's caps dump, down to the "Can ..." lines that
// clients read it for.
std::string dumpCaps(const Controller& controller);

} // namespace qlm::remote
