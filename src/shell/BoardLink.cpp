#include "shell/BoardLink.h"

#include "port/Links.h"
#include "port/PortAddresses.h"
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

struct AddressSettings {
    PortAddresses addresses;
    bool anySet = false;
    std::string complaint; // one sentence per address that could not be used
};

// LPT1, LPT2 and STATUS of [LINK]. A missing STATUS follows LPT1 two up, as 890 follows 888: a card's
// status lines sit in its own control register.
AddressSettings readAddresses(SettingsFile& settings) {
    AddressSettings result;
    // An unset key leaves target as it is; junk leaves it too and says so.
    const auto read = [&](const char* key, std::uint16_t& target) {
        const std::string text = linkSetting(settings, key, "");
        if (text.find_first_not_of(" \t\r\n") == std::string::npos)
            return;
        result.anySet = true;
        if (const auto address = parsePortAddress(text)) {
            target = *address;
            return;
        }
        result.complaint += (result.complaint.empty() ? "" : " ") + std::string("The [LINK] setting ") + key +
                            "=" + text + " is no I/O address QLM can use (write it in hex as 0xd010 or in " +
                            "decimal as 53264, from " + hexAddress(kLowestPortAddress) + " to " +
                            hexAddress(kHighestPortAddress) + "); QLM uses " + hexAddress(target) + ".";
    };
    read("LPT1", result.addresses.lpt1);
    read("LPT2", result.addresses.lpt2);
    result.addresses.status = static_cast<std::uint16_t>(result.addresses.lpt1 + 2);
    read("STATUS", result.addresses.status);
    return result;
}

// True when the kernel shows where its ports are and none of them is where the standard LPT1 sits.
bool defaultsMissTheKernelsPorts(const std::vector<KernelParallelPort>& ports) {
    const bool anyKnown =
        std::any_of(ports.begin(), ports.end(), [](const auto& p) { return p.base.has_value(); });
    const bool standard =
        std::any_of(ports.begin(), ports.end(), [](const auto& p) { return p.base == kLpt1Data; });
    return anyKnown && !standard;
}

BoardLink openLink(SettingsFile& settings, const KernelPortList& kernelPorts) {
    const std::string type = linkSetting(settings, "TYPE", "simulated");
    LinkConfig config;
    if (!parseLinkKind(type, config.kind))
        return simulated(
            "The [LINK] setting TYPE=" + type +
            " names no link QLM knows (simulated, direct or devport). QLM runs on the simulated board.");
    if (config.kind == LinkKind::Simulated)
        return simulated({}); // the simulated board keeps its own model of the standard addresses

    config.device = linkSetting(settings, "DEVICE", "/dev/port");
    const AddressSettings addresses = readAddresses(settings);
    config.addresses = addresses.addresses;
    const std::string complaint = addresses.complaint.empty() ? "" : addresses.complaint + " ";
    std::string error;
    auto io = openRealLink(config, error);
    if (!io)
        return simulated(error + " " + complaint + kernelPortsSentence(kernelPorts()) +
                         " QLM runs on the simulated board.");
    BoardLink link;
    link.io = std::move(io);
    if (!addresses.complaint.empty()) {
        link.problem = complaint + kernelPortsSentence(kernelPorts());
    } else if (!addresses.anySet) {
        const auto ports = kernelPorts();
        if (defaultsMissTheKernelsPorts(ports))
            link.problem =
                "No port address is set in [LINK], so QLM uses the standard ones (LPT1 at 0x378). " +
                kernelPortsSentence(ports);
    }
    return link;
}

} // namespace

BoardLink openBoardLink(SettingsFile& settings, CapabilityDrop drop) {
    return openBoardLink(settings, systemParallelPorts, drop);
}

BoardLink openBoardLink(SettingsFile& settings, const KernelPortList& kernelPorts, CapabilityDrop drop) {
    BoardLink link = openLink(settings, kernelPorts);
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
    return simulated(error + " QLM closed the link " + device + " again. QLM runs on the simulated board.");
}

} // namespace qlm
