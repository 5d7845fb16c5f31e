#include "shell/Privileges.h"
#include "support/Capabilities.h"
#include "support/Child.h"

#include <gtest/gtest.h>

namespace qlm::test {
namespace {

// A binary given cap_sys_rawio+ep: the command-line modes parse untrusted files and must hold nothing;
// the window keeps the port capability alone, until its link is open.
TEST(Privileges, EveryModeShedsItsCapabilitiesFirstThing) {
    if (!holdsRawIo())
        GTEST_SKIP() << "needs CAP_SYS_RAWIO (root, as the suite runs in CI)";
    using Action = CommandLine::Action;
    struct Case {
        Action action;
        const char* left;
    };
    const Case cases[] = {
        {Action::Channels, ""},
        {Action::ShowHelp, ""},
        {Action::Refuse, ""},
        {Action::RunWindow, "effective, permitted, inheritable: cap_sys_rawio=ep"},
    };
    for (const Case& c : cases) {
        const std::string failure = runInChild([&]() -> std::string {
            if (std::string why = raiseRawIoEverywhere(); !why.empty())
                return why;
            bool refused = true;
            shedPrivileges(c.action, refused);
            if (refused)
                return "refused";
            const std::string left = capabilitiesLeft();
            return left == c.left ? "" : "left: " + left;
        });
        EXPECT_EQ(failure, "") << static_cast<int>(c.action);
    }
}

} // namespace
} // namespace qlm::test
