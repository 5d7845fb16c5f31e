#pragma once

#include "port/PortIo.h"

#include <memory>
#include <string>
#include <utility>

namespace qlm {

// The board reached through a device file such as /dev/port, where the file offset is the I/O address.
// A byte that fails to go out or come in leaves the link failed: later writes are dropped and reads give
// 0xFF, as from an empty bus, and failure() tells why.
class DevPort final : public PortIo {
public:
    // nullptr and a sentence in error when the device will not open for reading and writing.
    static std::unique_ptr<DevPort> open(const std::string& path, std::string& error);

    class Opened {
        friend class DevPort;
        Opened() = default;
    };
    DevPort(Opened, int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~DevPort() override;
    DevPort(const DevPort&) = delete;
    DevPort& operator=(const DevPort&) = delete;

    void write(std::uint16_t address, std::uint8_t value) override;
    std::uint8_t read(std::uint16_t address) override;
    std::string describe() const override { return path_; }

    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

private:
    void fail(const char* what, std::uint16_t address, int errorNumber); // errorNumber 0 for a short transfer

    int fd_;
    std::string path_;
    std::string failure_;
};

} // namespace qlm
