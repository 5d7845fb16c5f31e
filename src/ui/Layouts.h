#pragma once

#include <array>
#include <span>
#include <string_view>

// The place of every control of the main window, one table per container, in twips. The builders place
// their controls from these tables and the window tests check them; no other place holds these numbers.
namespace qlm::ui {

// A control's place in its container's client area under its object name.
struct Spot {
    std::string_view name;
    int left, top, width, height;
    // The siblings it overlaps on purpose, separated by blanks (a sibling's entry need not repeat it).
    std::string_view overlaps = {};
    // It reaches past its container's edge on purpose and is clipped there.
    bool clipped = false;
};

// The controls of one container, named by its object name, and the container's client area.
struct Layout {
    std::string_view container;
    std::span<const Spot> spots;
    int width = 0, height = 0; // only for the window's client area; a panel's size is its own spot

    constexpr const Spot& spot(std::string_view name) const {
        for (const Spot& s : spots)
            if (s.name == name)
                return s;
        throw "no such control in this layout"; // a builder's fault: stops the compiler or the program
    }
};

namespace layout {

// The window's client area: 9990 x 4140 twips. The split panel reaches below it and the split view makes
// the window taller to show it; the keypad frame stands above it, under the menu bar.
inline constexpr Spot kWindowSpots[] = {
    {"Panel3D2", 120, 0, 6600, 1935, "SSFrame1"}, // the display's foot lies under the tuning frame
    {"SSFrame1", 120, 1800, 6615, 1695},
    {"Panel3D1", 120, 3600, 6615, 495, "SSFrame2"},
    {"SSFrame2", 120, 4080, 9750, 975, "Frame1 SSFrame3", true},
    {"Frame1", 6840, -105, 3015, 4215, "SSFrame3", true}, // the keypad and the database panel take turns
    {"SSFrame3", 6840, 0, 3015, 4095},
};
inline constexpr Layout kWindow{"client", kWindowSpots, 9990, 4140};

// A caption box draws its text at the top, so a field beside or below may cover its edge or corner.
inline constexpr Spot kDisplaySpots[] = {
    {"Text5", 120, 120, 1332, 372, "Text1"},
    {"Text1", 135, 360, 1356, 732},
    {"Text6", 2280, 120, 972, 372, "Text2 Text3"},
    {"Text2", 2280, 360, 855, 735, "Text7"},
    {"Text3", 3225, 405, 3165, 615},
    {"Text7", 3120, 1080, 1692, 300, "Text9 Text12"},
    {"Text9", 4800, 1020, 1665, 420},
    {"Text12", 120, 1200, 3012, 552, "Text13"},
    {"Text13", 3120, 1410, 1332, 288},
    {"Text14", 4800, 1455, 1650, 375},
};
inline constexpr Layout kDisplay{"Panel3D2", kDisplaySpots};

// Neighbouring buttons share the pixels of their edges.
inline constexpr Spot kControlSpots[] = {
    {"Command2", 120, 120, 975, 975, "Command1"},
    {"Command1", 1080, 120, 975, 975, "Command4"},
    {"Command4", 2040, 120, 1095, 975, "Command3"},
    {"Command3", 3120, 120, 1095, 975, "Command5 Command6"},
    {"Command5", 4200, 120, 1095, 495, "Command6"},
    {"Command6", 4200, 600, 1095, 495},
    {"SSPanel3", 5400, 240, 975, 855},
    {"pre1BTN", 120, 1200, 255, 375, "pre2BTN"},
    {"pre2BTN", 360, 1200, 255, 375, "pre3BTN"},
    {"pre3BTN", 600, 1200, 255, 375, "pre4BTN"},
    {"pre4BTN", 840, 1200, 255, 375, "pre5BTN"},
    {"pre5BTN", 1080, 1200, 255, 375, "pre6BTN"},
    {"pre6BTN", 1320, 1200, 255, 375, "pre7BTN"},
    {"pre7BTN", 1560, 1200, 255, 375, "pre8BTN"},
    {"pre8BTN", 1800, 1200, 255, 375, "pre9BTN"},
    {"pre9BTN", 2040, 1200, 255, 375, "pre0BTN"},
    {"pre0BTN", 2280, 1200, 1335, 375, "memoscan"},
    {"memoscan", 3600, 1200, 1455, 375, "preMEMO"},
    {"preMEMO", 5040, 1200, 1455, 375},
};
inline constexpr Layout kControl{"SSFrame1", kControlSpots};

// The "4" and the "dx" stand in the logo's letters; the "dx" label reaches below the panel's foot.
inline constexpr Spot kLogoSpots[] = {
    {"Label1", 120, 0, 735, 495, "Label5 label9a"},
    {"Label5", 360, 360, 255, 375, "label9a"},
    {"label9a", 600, 480, 375, 495, "", true},
};
inline constexpr Layout kLogo{"SSPanel3", kLogoSpots};

inline constexpr Spot kOptionSpots[] = {
    {"check1", 240, 120, 1575, 255},
    {"check3", 2040, 120, 2055, 255},
    {"check2", 4320, 120, 2175, 255},
};
inline constexpr Layout kOptions{"Panel3D1", kOptionSpots};

inline constexpr Spot kSplitSpots[] = {
    {"SSPanel1", 120, 240, 6615, 630},
    {"OPTIONsplit1", 6840, 240, 1095, 255},
    {"OPTIONsplit2", 6840, 600, 975, 255},
    {"TransmitBTN", 8040, 240, 1575, 495},
};
inline constexpr Layout kSplit{"SSFrame2", kSplitSpots};

// The caption's end lies under the TX frequency.
inline constexpr Spot kSplitLineSpots[] = {
    {"Label6", 120, 120, 1572, 252, "TX"},
    {"TX", 1680, 120, 1092, 432},
    {"Label2", 2880, 120, 1215, 255},
    {"SplitSTAT", 4200, 120, 1995, 435},
};
inline constexpr Layout kSplitLine{"SSPanel1", kSplitLineSpots};

// Neighbouring keys share the pixels of their edges and corners.
inline constexpr Spot kKeypadSpots[] = {
    {"Combo1", 120, 120, 1812, 315},
    {"SSPanel2", 120, 480, 1815, 1575},
    {"TB1", 120, 2160, 612, 372, "TB2 TB4 TB5"},
    {"TB2", 720, 2160, 612, 372, "TB3 TB4 TB5 TB6"},
    {"TB3", 1320, 2160, 612, 372, "TB5 TB6"},
    {"TB4", 120, 2520, 612, 372, "TB5 TB7 TB8"},
    {"TB5", 720, 2520, 612, 372, "TB6 TB7 TB8 TB9"},
    {"TB6", 1320, 2520, 612, 372, "TB8 TB9"},
    {"TB7", 120, 2880, 612, 372, "TB8 TBdot TB0"},
    {"TB8", 720, 2880, 612, 372, "TB9 TBdot TB0 TBclr"},
    {"TB9", 1320, 2880, 612, 372, "TB0 TBclr"},
    {"TBdot", 120, 3240, 612, 372, "TB0"},
    {"TB0", 720, 3240, 612, 372, "TBclr"},
    {"TBclr", 1320, 3240, 612, 372},
    {"EnterBTN", 120, 3720, 1815, 375},
    {"RecallBTN", 2040, 240, 855, 405},
    {"BANKbtn", 2040, 720, 855, 390},
    {"TXbtn", 2040, 1200, 855, 390},
    {"TBenter", 2040, 1680, 855, 375},
    {"StoreBTN", 2040, 2160, 855, 375, "AddComboBTN"},
    {"AddComboBTN", 2040, 2520, 855, 375, "deleteBTN"},
    {"deleteBTN", 2040, 2880, 855, 375, "ImportBTN"},
    {"ImportBTN", 2040, 3240, 855, 375},
    {"ALLclrBTN", 2040, 3720, 855, 375},
};
inline constexpr Layout kKeypad{"Frame1", kKeypadSpots};

// The bank slot and the bank share an edge.
inline constexpr Spot kKeypadDisplaySpots[] = {
    {"KeyPadCAPTION", 120, 120, 1572, 372},
    {"TextBuilder1", 360, 495, 1095, 390},
    {"GroupChannel", 120, 1080, 612, 396, "Text10"},
    {"Text10", 720, 1080, 972, 390},
};
inline constexpr Layout kKeypadDisplay{"SSPanel2", kKeypadDisplaySpots};

inline constexpr std::array kAll{kWindow, kDisplay,   kControl, kLogo,         kOptions,
                                 kSplit,  kSplitLine, kKeypad,  kKeypadDisplay};

} // namespace layout

} // namespace qlm::ui
