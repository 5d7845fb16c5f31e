#pragma once

#include "port/PortIo.h"

#include <utility>
#include <vector>

namespace qlm::test {

// Passes every access on to a link and keeps a log of them, in order.
class RecordingPort final : public PortIo {
public:
    struct Access {
        bool write;
        std::uint16_t address;
        std::uint8_t value;
        bool operator==(const Access&) const = default;
    };

    explicit RecordingPort(PortIo& link) : link_(link) {}

    void write(std::uint16_t address, std::uint8_t value) override {
        log.push_back({true, address, value});
        link_.write(address, value);
    }
    std::uint8_t read(std::uint16_t address) override {
        const std::uint8_t value = link_.read(address);
        log.push_back({false, address, value});
        return value;
    }
    std::string describe() const override { return link_.describe(); }

    // The values written to a data register, in order.
    std::vector<int> codesWritten(std::uint16_t dataAddress = kLpt1Data) const {
        std::vector<int> codes;
        for (const auto& a : log)
            if (a.write && a.address == dataAddress)
                codes.push_back(a.value);
        return codes;
    }

    std::vector<Access> log;

private:
    PortIo& link_;
};

} // namespace qlm::test
