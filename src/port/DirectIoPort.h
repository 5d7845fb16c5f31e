#pragma once

#include "port/PortAddresses.h"
#include "port/PortIo.h"

#include <memory>
#include <string>

namespace qlm {

// The board reached with in and out instructions, after the kernel grants the two data registers and the
// status register where the addresses put them. Only x86 PCs have I/O instructions; needs CAP_SYS_RAWIO.
// It takes the addresses as they really are: a MappedPort in front of it moves 888, 632 and 890 there.
class DirectIoPort final : public PortIo {
public:
    // nullptr and a sentence in error when the kernel will not grant the addresses.
    static std::unique_ptr<DirectIoPort> open(const PortAddresses& addresses, std::string& error);

    // Only open makes the key, so no instance exists without the grant.
    class Granted {
        friend class DirectIoPort;
        Granted() = default;
    };
    DirectIoPort(Granted, const PortAddresses& addresses) : addresses_(addresses) {}
    ~DirectIoPort() override;
    DirectIoPort(const DirectIoPort&) = delete;
    DirectIoPort& operator=(const DirectIoPort&) = delete;

    void write(std::uint16_t address, std::uint8_t value) override;
    std::uint8_t read(std::uint16_t address) override;
    std::string describe() const override { return "direct I/O"; }

private:
    PortAddresses addresses_;
};

} // namespace qlm
