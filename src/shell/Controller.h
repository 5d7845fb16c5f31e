#pragma once

#include "core/ControllerState.h"
#include "core/FrontPanel.h"
#include "core/ScanMode.h"
#include "freqdb/FreqTable.h"
#include "shell/ViewState.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qlm {

struct ControllerParts;
class SettingsFile;
class Prompter;
class StatusWatcher;

// The program's behaviour in one place: the window, remote control, the activity log and the channel lists
// talk to the board, the table and the settings only through this object. It offers the operator's
// commands and the program's life, and lets the window read what it mirrors; the front panel is writable
// because the window binds its controls to the panel's fields.
//
// Buttons come as one enum per panel (the front panel, the keypad, the database panel), so that a panel's
// controls and the commands they run read as one list; each enumerator names its control.
class Controller {
public:
    explicit Controller(ControllerParts& parts);
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // --- What the window mirrors and reads ---
    FrontPanel& panel();
    const FrontPanel& panel() const;
    const ControllerState& state() const;
    const FreqTable& table() const;
    const ViewState& view() const;
    // The code last sent to the board.
    std::int16_t tunedCode() const;

    // --- The front panel ---
    enum class Button {
        TuneDown,       // Command2
        TuneUp,         // Command1
        Scan,           // Command4
        Seek,           // Command3
        Lock,           // Command5
        Unlock,         // Command6
        Memo,           // preMEMO
        MemoScan,       // memoscan
        Transmit,       // TransmitBTN
        FrequencyEnter, // Enter in Text1, the MEGAHERTZ field
        ChannelEnter,   // Enter in Text2, the CHANNEL field
    };
    void press(Button button);
    // pre1BTN to pre9BTN are 1 to 9, pre0BTN (PRIORITY) is 10.
    void pressPreset(int number);

    // --- The keypad ---
    enum class Key {
        Clear,  // TBclr
        Cancel, // ALLclrBTN
        Rx,     // TBenter
        Tx,     // TXbtn
        Recall, // RecallBTN
        Store,  // StoreBTN
        Bank,   // BANKbtn
        Insert, // AddComboBTN
        Delete, // deleteBTN
        Import, // ImportBTN
        Enter,  // EnterBTN
    };
    void press(Key key);
    // TB0 to TB9 and TBdot: '0' to '9' and '.'.
    void typeDigit(char digit);

    // --- The database panel ---
    enum class RecordButton {
        First,    // Data1First, on the navigation bar Data1
        Previous, // Data1Previous
        Next,     // Data1Next
        Last,     // Data1Last
        Delete,   // BTNDelete
        Add,      // BTNnew
        Connect,  // BTNsearch
        Load,     // BTNload
    };
    void press(RecordButton button);
    // The operator's typing in the bound boxes.
    enum class RecordBox {
        Code,      // textASCII, "DECIMAL"
        Frequency, // TextFREQ
        Id,        // textCHNL
    };
    void editRecord(RecordBox box, std::string text);
    void editLockOut(bool locked); // SSCheck1

    // --- The port settings dialog (its choices are the panel's Option1 and HScroll1) ---
    void portSettingsOk();
    void portLabelClicked();

    // --- The WINDOW menu's views ---
    enum class View {
        Minimum,  // MinimumMEN
        Keypad,   // KeypadMEN
        DataBase, // EditTableMEN, "DataBase Control"
        Split,    // TXSplitMEN, "RX/TX Split"
    };
    // Returns whether the view set the window's size (view().size()).
    bool chooseView(View view);

    // --- The program's life ---
    // The load sequence: its boxes and file dialog come before the window. May end the program.
    void load();
    // One tick of the main cycle; false when it did not run (one is under way, or the program is ending).
    bool tick();
    // EXIT's question: true when the operator answers OK.
    bool confirmExit();
    // The shut-down that writes the settings file.
    void unload();
    // Ends the program at once, writing nothing, as Cancel on the welcome does.
    void endWithoutSaving();
    // The program is ending: the controller does no more work.
    bool ending() const;
    // Whether the program is still on its way in: the start-up marker waits for the first tick to open the
    // database, or the database file dialog loop runs. A stop then ends the program writing nothing.
    bool settling() const;

    // --- For features above the controller ---
    // The settings file and the operator's side of conversations.
    SettingsFile& settings();
    Prompter& prompter();
    // The database file that the file dialog names, open or not.
    std::string databaseFile() const;
    // Stores a pending edit and closes the table, so that another writer may rewrite its file.
    void closeTable();
    // Opens the database file again, cursor on its first record, telling the operator when it fails.
    void reopenTable();
    // Loads the named bank again when it is the loaded one, and selects the slot that was selected.
    void reloadBank(std::string_view section);
    // The operator's operations by name, for remote control. The tuning ones refuse, sending nothing,
    // a frequency tag that no record of the table holds. Their tunes do not hold the thread for the scan
    // time: a client's tune is one command among a stream of them, and the main cycle must keep ticking.
    // The tag of the record last sent to the radio; empty before the first tune.
    const std::string& tunedTag() const;
    // Tunes the first record with the tag, as typing it into the frequency field and Enter do.
    bool tuneTag(const std::string& tag);
    // The slot picked in the bank list, or -1.
    int bankSlot() const;
    // Picks a slot of the loaded bank as the bank list does, which tunes it; refuses an empty slot.
    bool pickBankSlot(int slot);
    // TUNE UP or TUNE DOWN, through the table or, in bank mode, the bank; refuses, doing nothing, where they
    // would only tell the operator there is nothing to step to.
    bool stepTuning(bool up);
    // Switches SCAN, SEEK or MEMO SCAN on as its button does, unless it is on already.
    bool startScanning(Button button);
    // Switches whichever of SCAN, SEEK and MEMO SCAN is on off, as its button does.
    void stopScanning();
    // What the scanner is doing.
    ScanMode scanMode() const;
    // Loads BANK 1 to 9 as the keypad's BANK entry does and picks its first slot, which tunes it when a
    // record holds its tag; refuses any other number.
    bool chooseBank(int bank);
    // The split option buttons: S P L I T or NORMAL.
    void setSplit(bool on);
    // The TX FREQUENCY field of the split panel.
    bool setTxTag(const std::string& tag);
    // The board's status as the main cycle's last poll read it.
    std::int16_t boardStatus() const;
    // Hands the status of every tick's poll to this watcher (nullptr: none).
    void watchStatus(StatusWatcher* watcher);

private:
    ControllerParts& p_;
};

} // namespace qlm
