#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qlm {

inline constexpr int kBankEntries = 129; // indexes 0 to 128; a load fills 0 to 99
inline constexpr int kBankSlots = 100;

// The state shared by every part of the program. Fields keep the names the whole team uses for them;
// integers are 16 bits wide, flags hold 0 or 1, and everything starts at 0 or the empty text.
struct ControllerState {
    std::int16_t PortBase = 0;
    std::int16_t CurCode = 0;
    std::array<std::string, kBankEntries> BankFreq{};
    std::array<std::string, kBankEntries> BankLock{};
    std::int16_t MemoIndex = 0;
    std::int16_t BankChannel = 0;
    std::int16_t PresetShown = 0;
    std::string PortName;
    std::string BankName;

    // BankFreq and BankLock made anew: 129 empty entries each, every lock mark gone.
    void clearBank() {
        BankFreq.fill({});
        BankLock.fill({});
    }
};

} // namespace qlm
