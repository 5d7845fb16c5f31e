#pragma once

#include "port/PortAddresses.h"
#include "port/PortIo.h"

#include <memory>
#include <string>

namespace qlm {

// A real link whose 888, 632 and 890 go to the addresses the settings name, so that the rest of the
// program keeps speaking of the standard addresses while the bytes reach a card elsewhere.
class MappedPort final : public PortIo {
public:
    MappedPort(std::unique_ptr<PortIo> inner, const PortAddresses& addresses)
        : inner_(std::move(inner)), addresses_(addresses) {}

    void write(std::uint16_t address, std::uint8_t value) override {
        inner_->write(addresses_.physical(address), value);
    }
    std::uint8_t read(std::uint16_t address) override { return inner_->read(addresses_.physical(address)); }
    std::string describe() const override { return inner_->describe(); }
    std::uint16_t physical(std::uint16_t address) const override { return addresses_.physical(address); }

    PortIo& inner() { return *inner_; }

private:
    std::unique_ptr<PortIo> inner_;
    PortAddresses addresses_;
};

} // namespace qlm
