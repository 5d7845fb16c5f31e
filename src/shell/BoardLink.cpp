#include "shell/BoardLink.h"

#include "port/Links.h"
#include "port/SimulatedBoard.h"
#include "shell/SettingsFile.h"

namespace qlm {

namespace {

BoardLink simulated(std::string problem) {
    BoardLink link;
    auto board = std::make_unique<SimulatedBoard>();
    link.simulated = board.get();
    link.io = std::move(board);
    link.problem = std::move(problem);
    return link;
}

} // namespace

BoardLink openBoardLink(SettingsFile& settings) {
    const std::string type = settings.ReadSetting("LINK", "TYPE", "simulated", 4096);
    LinkConfig config;
    if (!parseLinkKind(type, config.kind))
        return simulated(
            "The [LINK] setting TYPE=" + type +
            " names no link QLM knows (simulated, direct or devport). QLM runs on the simulated board.");
    if (config.kind == LinkKind::Simulated)
        return simulated({});

    config.device = settings.ReadSetting("LINK", "DEVICE", "/dev/port", 4096);
    std::string error;
    auto io = openRealLink(config, error);
    if (!io)
        return simulated(error + " QLM runs on the simulated board.");
    BoardLink link;
    link.io = std::move(io);
    if (!dropAllCapabilities(error))
        link.problem = error;
    return link;
}

} // namespace qlm
