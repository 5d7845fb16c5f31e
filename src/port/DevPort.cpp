/*
 * Opens the device file for reading and writing and moves one byte per call with pread and pwrite
 * at an offset equal to the address. fail() writes the sentence whose presence marks the link
 * failed.
 */
#include "port/DevPort.h"

#include "port/PortAccessError.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace qlm {

std::unique_ptr<DevPort> DevPort::open(const std::string& path, std::string& error) {
    // O_CLOEXEC keeps the descriptor from passing into processes this program starts.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        error = portAccessFailure(path, errno);
        return nullptr;
    }
    return std::make_unique<DevPort>(Opened{}, fd, path);
}

DevPort::~DevPort() { ::close(fd_); }

void DevPort::write(std::uint16_t address, std::uint8_t value) {
    if (failed())
        return;
    const ssize_t n = ::pwrite(fd_, &value, 1, address);
    // A return of 0 moved no byte and sets no errno, so 0 is passed and fail() reports that
    // nothing was transferred.
    if (n != 1)
        fail("write", address, n < 0 ? errno : 0);
}

std::uint8_t DevPort::read(std::uint16_t address) {
    std::uint8_t value = 0xFF;
    if (failed())
        return value;
    const ssize_t n = ::pread(fd_, &value, 1, address);
    if (n != 1) {
        fail("read", address, n < 0 ? errno : 0);
        return 0xFF;
    }
    return value;
}

void DevPort::fail(const char* what, std::uint16_t address, int errorNumber) {
    // An errno is turned into the system's own text through system_category().
    const std::string reason = errorNumber != 0 ? std::system_category().message(errorNumber)
                                                : std::string("nothing was transferred");
    failure_ = "Cannot " + std::string(what) + " address " + std::to_string(address) + " of " + path_ + ": " +
               reason + ".";
}

} // namespace qlm
