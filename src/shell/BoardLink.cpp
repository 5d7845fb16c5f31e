#include "shell/BoardLink.h"

#include "port/Links.h"
#include "port/SimulatedBoard.h"
#include "settings/SettingsFile.h"

#include <algorithm>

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

// [LINK] is QLM's own section, not a profile of the classic program, so a value may carry a "; comment"
// after it there (the README's example does); the comment and the blanks before it are not the value.
std::string linkSetting(SettingsFile& settings, const char* key, const char* fallback) {
    std::string value = settings.ReadSetting("LINK", key, fallback, 4096);
    value.erase(std::min(value.find(';'), value.size()));
    value.erase(value.find_last_not_of(" \t") + 1);
    return value;
}

} // namespace

BoardLink openBoardLink(SettingsFile& settings) {
    const std::string type = linkSetting(settings, "TYPE", "simulated");
    LinkConfig config;
    if (!parseLinkKind(type, config.kind))
        return simulated(
            "The [LINK] setting TYPE=" + type +
            " names no link QLM knows (simulated, direct or devport). QLM runs on the simulated board.");
    if (config.kind == LinkKind::Simulated)
        return simulated({});

    config.device = linkSetting(settings, "DEVICE", "/dev/port");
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
