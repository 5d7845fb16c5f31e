/*
 * Gives the board to the x86 in and out instructions after ioperm grants each of the three
 * addresses one at a time, and hands all three back when the object is destroyed or when any grant
 * fails. Elsewhere QLM_HAS_PORT_IO stays undefined, and open only fills in error and returns
 * nullptr, so no instance is ever made.
 */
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

// One address at a time: the three need not sit together on a card.
void releasePorts(const PortAddresses& addresses) {
    for (const std::uint16_t address : {addresses.lpt2, addresses.lpt1, addresses.status})
        ioperm(address, 1, 0);
}

} // namespace

std::unique_ptr<DirectIoPort> DirectIoPort::open(const PortAddresses& addresses, std::string& error) {
    for (const std::uint16_t address : {addresses.lpt2, addresses.lpt1, addresses.status}) {
        if (ioperm(address, 1, 1) != 0) {
            // errno is kept before releasePorts, whose ioperm calls may overwrite it.
            const int reason = errno;
            releasePorts(addresses); // an earlier grant may have succeeded
            error = portAccessFailure("direct I/O", reason);
            return nullptr;
        }
    }
    return std::make_unique<DirectIoPort>(Granted{}, addresses);
}

DirectIoPort::~DirectIoPort() { releasePorts(addresses_); }

// outb takes the value first and the port second, the reverse of write's parameters.
void DirectIoPort::write(std::uint16_t address, std::uint8_t value) { outb(value, address); }

std::uint8_t DirectIoPort::read(std::uint16_t address) { return inb(address); }

#else

std::unique_ptr<DirectIoPort> DirectIoPort::open(const PortAddresses&, std::string& error) {
    error = "Cannot open direct I/O: direct I/O exists only on x86 PCs.";
    return nullptr;
}

DirectIoPort::~DirectIoPort() = default;

// Never reached: open always fails here.
void DirectIoPort::write(std::uint16_t, std::uint8_t) {}

std::uint8_t DirectIoPort::read(std::uint16_t) { return 0xFF; }

#endif

} // namespace qlm
