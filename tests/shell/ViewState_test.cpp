/*
 * Checks ViewState's four view commands. Each command sets a window size and moves the Minimum,
 * Keypad, DataBase Control and RX/TX Split check marks. Every journey starts from a fresh
 * ViewState at kNormal with only Keypad checked, applies the commands in order, and compares size
 * and marks after each step.
 */
#include "shell/ViewState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qlm {
namespace {

using Size = ViewState::Size;

// One command and the size and marks expected after it.
struct Step {
    const char* command;
    Size size;
    const char* marks; // Minimum, Keypad, DataBase Control, RX/TX Split: '1' checked
};

// Writes the marks in the same order as Step::marks, with '1' for checked.
std::string marks(const ViewState& v) {
    return std::string{v.minimumChecked() ? '1' : '0', v.keypadChecked() ? '1' : '0',
                       v.dataBaseChecked() ? '1' : '0', v.splitChecked() ? '1' : '0'};
}

// Any command that is not matched falls through to RxTxSplit, which is how "Split" is run.
void run(ViewState& v, const std::string& command) {
    if (command == "Minimum")
        v.Minimum();
    else if (command == "Keypad")
        v.Keypad();
    else if (command == "DataBase")
        v.DataBaseControl();
    else
        v.RxTxSplit();
}

TEST(ViewState, CommandsSizeTheWindowAndMoveTheCheckMarks) {
    // Split toggles the taller size. Minimum shrinks the window and checks Minimum and Keypad, and
    // a second Minimum restores the normal size. DataBase and Keypad swap marks without resizing.
    // Split from Minimum clears Minimum.
    const std::vector<std::vector<Step>> journeys = {
        {{"Split", {10080, 5775}, "0101"}, {"Split", {10080, 4755}, "0100"}},
        {{"Split", {10080, 5775}, "0101"},
         {"Minimum", {6960, 4155}, "1100"},
         {"Minimum", {10080, 4755}, "0100"}},
        {{"Minimum", {6960, 4155}, "1100"},
         {"DataBase", {10080, 4755}, "0010"},
         {"Keypad", {10080, 4755}, "0100"}},
        {{"Split", {10080, 5775}, "0101"},
         {"DataBase", {10080, 5775}, "0011"},
         {"Keypad", {10080, 5775}, "0101"}},
        {{"Keypad", {10080, 4755}, "0100"}},
        {{"Minimum", {6960, 4155}, "1100"}, {"Split", {10080, 5775}, "0101"}},
    };
    for (const auto& journey : journeys) {
        ViewState v;
        EXPECT_EQ(marks(v), "0100");
        EXPECT_EQ(v.size(), ViewState::kNormal);
        std::string path;
        for (const Step& s : journey) {
            path += std::string(s.command) + " ";
            run(v, s.command);
            EXPECT_EQ(v.size(), s.size) << path;
            EXPECT_EQ(marks(v), s.marks) << path;
        }
    }
}

} // namespace
} // namespace qlm
