#pragma once

#include "runtime/Session.h"
#include "support/ControllerRig.h"

namespace qlm::test {

// The rig with the session the window's widgets talk through.
struct SessionRig : ControllerRig {
    ui::Session session{controller};

    // Opens a copy of the template table: all 256 codes, code 30 is 27.405 (CB 40), 45 is 27.255 (CB 23).
    void openTemplate() {
        ControllerRig::openTemplate();
        session.refresh();
    }
};

} // namespace qlm::test
