#include "shell/BoardLink.h"

#include "port/Links.h"
#include "port/SimulatedBoard.h"
#include "settings/SettingsFile.h"

#include <algorithm>

namespace qlm {

namespace {

constexpr const char* kOnSimulated = " QLM runs on the simulated board.";

BoardLink simulated(std::string problem) {
    BoardLink link;
    auto board = std::make_unique<SimulatedBoard>();
    link.simulated = board.get();
    link.io = std::move(board);
    link.problem = std::move(problem);
    return link;
}

// [LINK] is QLM's own section, not a profile of the classic program, so a value may carry a "; comment"
// after it there (the README's example does); the comment and the blanks before it are not the value.
std::string linkSetting(SettingsFile& settings, const char* key, const char* fallback) {
    std::string value = settings.ReadSetting("LINK", key, fallback, 4096);
    value.erase(std::min(value.find(';'), value.size()));
    value.erase(value.find_last_not_of(" \t") + 1);
    return value;
}

BoardLink openLink(SettingsFile& settings) {
    const std::string type = linkSetting(settings, "TYPE", "simulated");
    LinkConfig config;
    if (!parseLinkKind(type, config.kind))
        return simulated("The [LINK] setting TYPE=" + type +
                         " names no link QLM knows (simulated, direct or devport)." + kOnSimulated);
    if (config.kind == LinkKind::Simulated)
        return simulated({});

    config.device = linkSetting(settings, "DEVICE", "/dev/port");
    std::string error;
    auto io = openRealLink(config, error);
    if (!io)
        return simulated(error + kOnSimulated);
    BoardLink link;
    link.io = std::move(io);
    return link;
}

} // namespace

BoardLink openBoardLink(SettingsFile& settings, CapabilityDrop drop) {
    BoardLink link = openLink(settings);
    std::string error;
    if ((drop ? drop : dropAllCapabilities)(error))
        return link;
    if (link.simulated) {
        link.problem += (link.problem.empty() ? "" : " ") + error;
        return link;
    }
    // A port kept open by a program that could not give up its privilege is no safer than the privilege.
    const std::string device = link.io->describe();
    link.io.reset();
    return simulated(error + " QLM closed the link " + device + " again." + kOnSimulated);
}

} // namespace qlm
