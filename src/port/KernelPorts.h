#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlm {

// A parallel port the kernel has claimed, as /proc/ioports lists it ("  d010-d017 : parport1").
struct KernelParallelPort {
    struct Range {
        std::uint16_t first = 0;
        std::uint16_t last = 0;
        bool operator==(const Range&) const = default;
    };
    std::string name;          // "parport0"
    std::vector<Range> ranges; // in the order listed, adjoining ones joined
    // The data register: the start of its 8-address block where there is one (the 3-address blocks are
    // the extended control registers), else of its first range; nullopt while the kernel hides addresses.
    std::optional<std::uint16_t> base;
};

// The ports named parportN in the text of /proc/ioports, in order of first mention. The kernel shows
// every address as 0 to a reader without CAP_SYS_ADMIN: such a port keeps its name, no ranges and no base.
std::vector<KernelParallelPort> parallelPortsIn(std::string_view ioportsText);

// Fills in the base of ports whose addresses were hidden, from the first number of the text that
// baseAddrText gives for the port's name (/proc/sys/dev/parport/<name>/base-addr, "888\t1912", readable
// by everyone). An empty text leaves the port as it was.
void fillHiddenBases(std::vector<KernelParallelPort>& ports,
                     const std::function<std::string(const std::string& name)>& baseAddrText);

// What the kernel knows, in a sentence or two for a message: the ports with their addresses and how to
// name one in the settings file.
std::string kernelPortsSentence(const std::vector<KernelParallelPort>& ports);

// The ports of this machine, from /proc/ioports and /proc/sys/dev/parport.
std::vector<KernelParallelPort> systemParallelPorts();

} // namespace qlm
