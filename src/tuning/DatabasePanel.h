#pragma once

namespace qlm {

class FreqTable;
class Tuner;
class Database;
class Prompter;

// The buttons of the database panel. Its navigation bar moves the cursor directly (no tune follows);
// its bound boxes are the table's.
class DatabasePanel {
public:
    DatabasePanel(FreqTable& table, Tuner& tuner, Database& database, Prompter& prompter)
        : table_(table), tuner_(tuner), database_(database), prompter_(prompter) {}

    void add();     // BTNnew, "ADD"
    void remove();  // BTNDelete, "DELETE"
    void connect(); // BTNsearch, "CONNECT"
    void load();    // BTNload, "LOAD "

    // The navigation bar keeps the cursor on a record: past either end it stays on the last or the first.
    void first();
    void previous();
    void next();
    void last();

private:
    bool refuseWithoutRecord(const char* what);

    FreqTable& table_;
    Tuner& tuner_;
    Database& database_;
    Prompter& prompter_;
};

} // namespace qlm
