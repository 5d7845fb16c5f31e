/*
 * Finds the parallel ports the kernel has claimed and words them for the operator. parallelPortsIn
 * parses the text of /proc/ioports, keeping lines named parportN, joining adjoining ranges of a
 * port and choosing each port's base. fillHiddenBases then gives ports still without a base the
 * number their base-addr file holds. kernelPortsSentence turns the list into a message that
 * suggests an LPT1 setting, and systemParallelPorts runs the first two on this machine's files.
 */
#include "port/KernelPorts.h"

#include "port/PortAddresses.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace qlm {
namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    // Only space, tab and CR count as blanks; an all-blank text gives an empty view.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool isParportName(std::string_view name) {
    constexpr std::string_view kPrefix = "parport";
    // At least one character must follow the prefix and all of them must be digits: "parport0"
    // passes, "parport" and "parport_pc" do not.
    return name.size() > kPrefix.size() && name.substr(0, kPrefix.size()) == kPrefix &&
           std::all_of(name.begin() + kPrefix.size(), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<unsigned long> number(std::string_view text, int base) {
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be the number and at most 0xFFFF, so an empty text, a trailing character
    // or a larger value gives nullopt.
    if (error != std::errc() || end != text.data() + text.size() || value > 0xFFFF)
        return std::nullopt;
    return value;
}

std::string fileText(const std::string& path) {
    // A file that cannot be opened reads as an empty text.
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string rangeText(const KernelParallelPort::Range& range) {
    return hexAddress(range.first) + "-" + hexAddress(range.last);
}

} // namespace

std::vector<KernelParallelPort> parallelPortsIn(std::string_view ioportsText) {
    std::vector<KernelParallelPort> ports;
    bool hidden = false;
    while (!ioportsText.empty()) {
        const auto end = ioportsText.find('\n');
        const std::string_view line = ioportsText.substr(0, end);
        // The last line need not end in a newline; a newline at the very end just ends the loop.
        ioportsText = end == std::string_view::npos ? std::string_view() : ioportsText.substr(end + 1);

        const auto colon = line.find(" : ");
        if (colon == std::string_view::npos)
            continue;
        // colon + 3 steps past the " : " separator itself.
        const std::string_view name = trimmed(line.substr(colon + 3));
        if (!isParportName(name))
            continue;
        const std::string_view span = trimmed(line.substr(0, colon));
        const auto dash = span.find('-');
        if (dash == std::string_view::npos)
            continue;
        const auto first = number(span.substr(0, dash), 16);
        const auto last = number(span.substr(dash + 1), 16);
        // Unparsable or reversed ranges are skipped.
        if (!first || !last || *last < *first)
            continue;

        // Ports keep their order of first mention; later lines with the same name add ranges to
        // the entry already there.
        auto port = std::find_if(ports.begin(), ports.end(), [&](const auto& p) { return p.name == name; });
        if (port == ports.end())
            port = ports.insert(ports.end(), KernelParallelPort{std::string(name), {}, std::nullopt});
        // The entry exists before this test, so a port listed only as 0000-0000 still appears by
        // name. One such line marks the whole listing hidden, and the loop below then clears the
        // ranges of every port.
        if (*first == 0 && *last == 0) {
            hidden = true; // the kernel's answer to a reader without CAP_SYS_ADMIN
            continue;
        }
        const KernelParallelPort::Range range{static_cast<std::uint16_t>(*first),
                                              static_cast<std::uint16_t>(*last)};
        // The driver claims a port's registers in pieces (0x378-0x37a, then 0x37b-0x37f): one block.
        auto joined = std::find_if(port->ranges.begin(), port->ranges.end(),
                                   [&](const auto& r) { return r.last + 1 == range.first; });
        // Only a range that starts right after one already kept is joined; a range listed before
        // its neighbour stays separate.
        if (joined != port->ranges.end())
            joined->last = range.last;
        else
            port->ranges.push_back(range);
    }
    for (auto& port : ports) {
        // A port left without ranges gets no base here; fillHiddenBases may supply one.
        if (hidden || port.ranges.empty()) {
            port.ranges.clear();
            continue;
        }
        const auto block = std::find_if(port.ranges.begin(), port.ranges.end(),
                                        [](const auto& r) { return r.last - r.first + 1 >= 8; });
        // Ranges 378-37f and 778-77a: the first spans 8 addresses, so the base is 0x378; a port
        // with no 8-address block takes the start of its first range.
        port.base = (block != port.ranges.end() ? *block : port.ranges.front()).first;
    }
    return ports;
}

void fillHiddenBases(std::vector<KernelParallelPort>& ports,
                     const std::function<std::string(const std::string& name)>& baseAddrText) {
    for (auto& port : ports) {
        if (port.base)
            continue;
        const std::string text = baseAddrText(port.name);
        const auto start = text.find_first_not_of(" \t\r\n");
        if (start == std::string::npos)
            continue;
        // Leading blanks are skipped and the digits up to the first non-digit are taken:
        // "888\t1912" gives 888.
        const auto stop = text.find_first_not_of("0123456789", start);
        const auto value = number(std::string_view(text).substr(start, stop - start), 10);
        // A zero, or a text beginning with a non-digit (an empty number), leaves the base unset.
        if (value && *value != 0)
            port.base = static_cast<std::uint16_t>(*value);
    }
}

std::string kernelPortsSentence(const std::vector<KernelParallelPort>& ports) {
    if (ports.empty())
        return "The kernel lists no parallel port in /proc/ioports (its parport_pc driver finds and lists "
               "the ports of the PC and of most cards).";
    std::string sentence = "The kernel knows these parallel ports: ";
    const KernelParallelPort* example = nullptr;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const auto& port = ports[i];
        // Ports are separated by "; " and one port's ranges by " and ".
        sentence += (i == 0 ? "" : "; ") + port.name;
        if (!port.ranges.empty()) {
            sentence += " at ";
            for (std::size_t r = 0; r < port.ranges.size(); ++r)
                sentence += (r == 0 ? "" : " and ") + rangeText(port.ranges[r]);
        } else if (port.base) {
            sentence += " at " + hexAddress(*port.base);
        } else {
            sentence += " (address hidden)";
        }
        // A card's port makes the better example: the standard one needs no setting.
        if (port.base && (!example || *example->base == kLpt1Data))
            example = &port;
    }
    sentence += ".";
    // No example means no port has a known base, so the sentence points to reading the addresses
    // as root.
    if (!example)
        return sentence + " The kernel shows their addresses only to root: see them with "
                          "sudo grep parport /proc/ioports.";
    return sentence +
           " Put the data address of the board's port into the [LINK] section of QLM4.INI, as LPT1=" +
           hexAddress(*example->base) + "; the status is read two above it unless STATUS= names another.";
}

std::vector<KernelParallelPort> systemParallelPorts() {
    auto ports = parallelPortsIn(fileText("/proc/ioports"));
    // Only ports still without a base after parsing have their base-addr file read.
    fillHiddenBases(ports, [](const std::string& name) {
        return fileText("/proc/sys/dev/parport/" + name + "/base-addr");
    });
    return ports;
}

} // namespace qlm
