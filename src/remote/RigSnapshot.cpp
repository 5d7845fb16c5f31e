/*
 * Copies what remote control reads from the controller; a tag that is no plain decimal leaves
 * hertz or txHertz empty.
 */
#include "remote/RigSnapshot.h"

#include "remote/RigFrequency.h"
#include "shell/Controller.h"

namespace qlm::remote {

RigSnapshot RigSnapshot::of(const Controller& c) {
    RigSnapshot s;
    s.hertz = tagHertz(c.tunedTag());
    s.txHertz = tagHertz(c.panel().TX.get());
    s.split = c.panel().OPTIONsplit2.get();
    s.status = c.boardStatus();
    s.bankSlot = c.bankSlot();
    s.scanning = c.scanMode() != ScanMode::None;
    return s;
}

} // namespace qlm::remote
