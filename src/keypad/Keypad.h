#pragma once

#include <functional>
#include <string_view>

namespace qlm {

struct ControllerState;
class CycleRequests;
struct FrontPanel;
class Prompter;
class BankStore;

// The keypad: a command button puts its mode text into KeyPadCAPTION, the digit keys build the entry in
// TextBuilder1, and ENTER carries out the mode.
class Keypad {
public:
    static constexpr std::string_view kRx = "RX FREQ/CB";
    static constexpr std::string_view kTx = "TX FREQ";
    static constexpr std::string_view kRecall = "RECALL CHNL";
    static constexpr std::string_view kStore = "STORE CHNL";
    static constexpr std::string_view kInsert = "INSERT CHNL";
    static constexpr std::string_view kDelete = "DELETE CHNL";
    static constexpr std::string_view kBank = "BANK 1-9";

    Keypad(ControllerState& state, CycleRequests& requests, FrontPanel& panel, Prompter& prompter,
           BankStore& bank)
        : state_(state), requests_(requests), panel_(panel), prompter_(prompter), bank_(bank) {}

    void digit(char d); // TB0 to TB9 and TBdot
    void clear();       // TBclr
    void cancel();      // ALLclrBTN
    void rx();          // TBenter
    void tx();          // TXbtn
    void recall();      // RecallBTN
    void store();       // StoreBTN
    void bank();        // BANKbtn
    void insert();      // AddComboBTN
    void remove();      // deleteBTN
    void import();      // ImportBTN
    void enter();       // EnterBTN

private:
    // What ENTER does after its mode has run: finish clears both fields and beeps; stop leaves them.
    enum class Outcome { Finish, Stop };
    Outcome enterRecall(double value, int slot);
    Outcome enterInsert(double value, int slot);
    Outcome enterStore(double value, int slot);
    Outcome enterSlotEdit(double value, double below, const char* tooLong, const std::function<void()>& edit,
                          int slot);
    Outcome enterDelete(int slot);
    Outcome enterBank();
    void saveAndShow(int slot);
    void clearFields();

    ControllerState& state_;
    CycleRequests& requests_;
    FrontPanel& panel_;
    Prompter& prompter_;
    BankStore& bank_;
};

} // namespace qlm
