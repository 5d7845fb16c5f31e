/*
 * Runs the database panel's buttons against the frequency table, refusing delete and tune with a
 * message when the cursor is on no record; only CONNECT tunes.
 */
#include "tuning/DatabasePanel.h"

#include "core/Prompter.h"
#include "tuning/Tuner.h"
#include "freqdb/Database.h"
#include "freqdb/FreqTable.h"

#include <string>

namespace qlm {

// Returns true when it refused and has told the operator why.
bool DatabasePanel::refuseWithoutRecord(const char* what) {
    if (table_.hasCurrentRecord())
        return false;
    prompter_.message(std::string("There is no record to ") + what + ". Move to a record first.");
    return true;
}

void DatabasePanel::add() {
    if (!table_.isOpen()) {
        prompter_.message("No database is open to add a record to.");
        return;
    }
    table_.AddNew();
}

void DatabasePanel::remove() {
    if (refuseWithoutRecord("delete"))
        return;
    if (prompter_.message("Delete this Record", Buttons::OkCancel) == Answer::Ok)
        table_.Delete();
}

void DatabasePanel::connect() {
    if (refuseWithoutRecord("tune"))
        return;
    // Puts the cursor on the first record with the current FREQ tag, so with duplicate tags the
    // first one is tuned.
    table_.FindFirstByTag(table_.TextFREQ());
    tuner_.SendCode();
}

void DatabasePanel::load() { database_.ChooseDataBase(); }

void DatabasePanel::first() { table_.MoveFirst(); }
void DatabasePanel::last() { table_.MoveLast(); }

// Moving past the last record leaves EOF; MoveLast puts the cursor back on a record.
void DatabasePanel::next() {
    table_.MoveNext();
    if (table_.isEOF())
        table_.MoveLast();
}

void DatabasePanel::previous() {
    table_.MovePrevious();
    if (table_.isBOF())
        table_.MoveFirst();
}

} // namespace qlm
