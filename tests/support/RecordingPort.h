#pragma once

#include "port/PortIo.h"

#include <map>
#include <ostream>
#include <vector>

namespace qlm::test {

// A bus with nothing but answers: reads give the table's byte (0xFF elsewhere, as an empty bus reads),
// writes go nowhere.
class AnsweringPort final : public PortIo {
public:
    void write(std::uint16_t, std::uint8_t) override {}
    std::uint8_t read(std::uint16_t address) override {
        const auto it = answers.find(address);
        return it == answers.end() ? 0xFF : it->second;
    }
    std::string describe() const override { return "answering port"; }

    std::map<std::uint16_t, std::uint8_t> answers;
};

// Passes every access on to a link and keeps a log of them, in order.
class RecordingPort final : public PortIo {
public:
    struct Access {
        bool write;
        std::uint16_t address;
        std::uint8_t value;
        bool operator==(const Access&) const = default;
        friend void PrintTo(const Access& a, std::ostream* os) {
            *os << (a.write ? "write " : "read ") << a.address << ' ' << int(a.value);
        }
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
