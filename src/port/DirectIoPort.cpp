#include "port/DirectIoPort.h"

#include "port/PortAccessError.h"

#if defined(__x86_64__) || defined(__i386__)
#define QLM_HAS_PORT_IO 1
#include <cerrno>
#include <sys/io.h>
#endif

namespace qlm {

#ifdef QLM_HAS_PORT_IO
namespace {

constexpr unsigned long kLpt1Span = 3; // data, status and control registers

void releasePorts() {
    ioperm(kLpt2Data, 1, 0);
    ioperm(kLpt1Data, kLpt1Span, 0);
}

} // namespace

std::unique_ptr<DirectIoPort> DirectIoPort::open(std::string& error) {
    if (ioperm(kLpt2Data, 1, 1) != 0 || ioperm(kLpt1Data, kLpt1Span, 1) != 0) {
        const int reason = errno;
        releasePorts(); // the first grant may have succeeded
        error = portAccessFailure("direct I/O", reason);
        return nullptr;
    }
    return std::make_unique<DirectIoPort>(Granted{});
}

DirectIoPort::~DirectIoPort() { releasePorts(); }

void DirectIoPort::write(std::uint16_t address, std::uint8_t value) { outb(value, address); }

std::uint8_t DirectIoPort::read(std::uint16_t address) { return inb(address); }

#else

std::unique_ptr<DirectIoPort> DirectIoPort::open(std::string& error) {
    error = "Cannot open direct I/O: direct I/O exists only on x86 PCs.";
    return nullptr;
}

DirectIoPort::~DirectIoPort() = default;

// Never reached: open always fails here.
void DirectIoPort::write(std::uint16_t, std::uint8_t) {}

std::uint8_t DirectIoPort::read(std::uint16_t) { return 0xFF; }

#endif

} // namespace qlm
