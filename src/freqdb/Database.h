#pragma once

#include <string>
#include <string_view>

namespace qlm {

struct ControllerState;
struct FrontPanel;
class FreqTable;
class Prompter;

inline constexpr std::string_view kDatabaseFilter = "Access Database File (*.mdb)|*.mdb";
inline constexpr std::string_view kDatabaseExtension = "mdb";

// Opening the database file that the file dialog CD1 names.
class Database {
public:
    Database(ControllerState& state, FrontPanel& panel, FreqTable& table, Prompter& prompter)
        : state_(state), panel_(panel), table_(table), prompter_(prompter) {}

    // Opens the file named by CD1; the outcome is left in DataBaseBad (0 or -1).
    void LoadDataBase();
    // The file dialog, again and again, until a file opens. Cancel re-opens the file that was named.
    void ChooseDataBase();
    // The message that follows a file that would not open.
    static std::string notValidMessage(const std::string& fileName);

private:
    ControllerState& state_;
    FrontPanel& panel_;
    FreqTable& table_;
    Prompter& prompter_;
};

} // namespace qlm
