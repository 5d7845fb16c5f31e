#pragma once

#include "port/PortIo.h"

#include <memory>
#include <string>

namespace qlm {

// The board reached with in and out instructions, after the kernel grants the three LPT1 addresses and
// LPT2's data register. Only x86 PCs have I/O instructions; needs CAP_SYS_RAWIO.
class DirectIoPort final : public PortIo {
public:
    // nullptr and a sentence in error when the kernel will not grant the addresses.
    static std::unique_ptr<DirectIoPort> open(std::string& error);

    // Only open makes the key, so no instance exists without the grant.
    class Granted {
        friend class DirectIoPort;
        Granted() = default;
    };
    explicit DirectIoPort(Granted) {}
    ~DirectIoPort() override;
    DirectIoPort(const DirectIoPort&) = delete;
    DirectIoPort& operator=(const DirectIoPort&) = delete;

    void write(std::uint16_t address, std::uint8_t value) override;
    std::uint8_t read(std::uint16_t address) override;
    std::string describe() const override { return "direct I/O"; }
};

} // namespace qlm
