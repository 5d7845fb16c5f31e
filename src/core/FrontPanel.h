#pragma once

#include "core/BankList.h"
#include "core/Control.h"

#include <array>
#include <string>

namespace qlm {

inline constexpr double kPresetFontLayout = 8.25;
inline constexpr double kPresetFontPlain = 9.6;
inline constexpr double kPresetFontMarked = 12.0;

// Every state the program keeps in its controls: texts, captions, check boxes, option buttons, the bank
// list, the preset buttons' font sizes and the scan-time scroll bar. The behaviour reads and writes it;
// the window mirrors it. Controls keep the names the whole team uses for them; initial values are the
// window layout's.
struct FrontPanel {
    FrontPanel() = default;
    FrontPanel(const FrontPanel&) = delete;
    FrontPanel& operator=(const FrontPanel&) = delete;

    Revision revision;

    // Main window caption.
    TextField Caption{revision, "QLM "};

    // Display panel.
    TextField Text1{revision, "QLM"};                // MEGAHERTZ
    TextField Text2{revision, "4.0"};                // CHANNEL
    TextField Text3{revision, "DX "};                // the record's ID
    TextField Text9{revision, "27 MHz PLL control"}; // FREQUENCY SET: where the tuned frequency comes from
    TextField Text12{revision, "STAND BY....."};     // status line
    TextField Text14{revision, "parallel port"};     // STATION L/O

    // Control panel.
    TextField Command4{revision, "S&CAN "}; // SCAN
    TextField Command3{revision, "&SEEK"};  // SEEK
    TextField memoscan{revision, "MEMO SC&AN"};
    TextField preMEMO{revision, "&MEMO"};
    // Caption font size of the preset buttons by button number: [0] is pre0BTN (PRIORITY), [n] is preNBTN.
    std::array<Field<double>, 10> presetFont{{{revision, kPresetFontLayout},
                                              {revision, kPresetFontLayout},
                                              {revision, kPresetFontLayout},
                                              {revision, kPresetFontLayout},
                                              {revision, kPresetFontLayout},
                                              {revision, kPresetFontLayout},
                                              {revision, kPresetFontLayout},
                                              {revision, kPresetFontLayout},
                                              {revision, kPresetFontLayout},
                                              {revision, kPresetFontLayout}}};

    // Option bar.
    CheckBox check1{revision}; // Use BANK
    CheckBox check3{revision}; // Use LOCKOUTS
    CheckBox check2{revision}; // Use PRIORITY

    // Split panel.
    TextField TX{revision, "27.345"};
    TextField SplitSTAT{revision, "DISABLED"};
    Field<bool> OPTIONsplit2{revision, false}; // false: OPTIONsplit1 ("NORMAL") is the selected one
    TextField TransmitBTN{revision, "RECEIVING"};

    // Keypad panel.
    BankList Combo1{revision, "27.555"};
    TextField KeyPadCAPTION{revision, ""};
    TextField TextBuilder1{revision, ""};
    TextField GroupChannel{revision, "128"};
    TextField Text10{revision, "BANK 1"};

    // Port settings dialog CONFIG.
    Field<bool> Option1{revision, true}; // false: Option2 ("LPT2 (278)") is the selected one
    Field<int> HScroll1{revision, 1};    // scan time S, 1 to 1000: every tune waits S x 0.2 ms

    // The database file dialog CD1: its file name is the database file's.
    TextField CD1FileName{revision, ""};
};

} // namespace qlm
