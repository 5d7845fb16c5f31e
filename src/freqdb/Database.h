#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace qlm {

struct FrontPanel;
class FreqTable;
class Prompter;
class ProgramEnd;

inline constexpr std::string_view kDatabaseFilter = "Access Database File (*.mdb)|*.mdb";
inline constexpr std::string_view kDatabaseExtension = "mdb";

// Opening the database file that the file dialog CD1 names.
class Database {
public:
    Database(FrontPanel& panel, FreqTable& table, Prompter& prompter, ProgramEnd& programEnd)
        : panel_(panel), table_(table), prompter_(prompter), programEnd_(programEnd) {}

    // Opens the file named by CD1; lastOpenFailed() then tells the outcome. A file another program holds
    // locked is tried once more after a short wait. The message after a failure gives its reason.
    void LoadDataBase();
    // Whether the last open failed (`DataBaseBad` = -1 of old), until a file opens.
    bool lastOpenFailed() const { return lastOpenFailed_; }
    // The file dialog, again and again, until a file opens. Cancel re-opens the file that was named; once
    // a file has failed, Cancel offers to quit QLM instead, leaving the settings as they were. Returns
    // early when the program's end is requested.
    void ChooseDataBase();
    // The message that follows a file that would not open.
    static std::string notValidMessage(const std::string& fileName);
    // The offer after Cancel in the dialog that follows a failed file.
    static std::string quitOffer(const std::string& fileName);

    // Whether ChooseDataBase is running: its loop has no settled state to save.
    bool choosing() const { return choosing_; }

    // What waits before the second try at a locked file (tests hand in their own).
    void setLockWait(std::function<void()> wait) { lockWait_ = std::move(wait); }

private:
    FrontPanel& panel_;
    FreqTable& table_;
    Prompter& prompter_;
    ProgramEnd& programEnd_;
    std::function<void()> lockWait_;
    bool lastOpenFailed_ = false;
    bool choosing_ = false;
};

} // namespace qlm
