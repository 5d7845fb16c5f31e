#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qlm {

class Prompter;

// The frequency table "QLM4DX Freq" of a database file, with its record cursor and the three bound boxes
// (DECIMAL, FREQUENCY, ID) plus the lockout mark.
//
// Records stand in rowid order; a new record goes to the end. The boxes always show the current record;
// an edit typed into them is stored into the record when the cursor next leaves it (any move, a find that
// finds a record) or when the table closes. Until then the boxes show the edit, and that is what a tune
// reads.
//
// Operations return false when they fail (no table open, the file refused a store); a find that finds no
// record is no failure: it changes nothing and returns true.
class FreqTable {
public:
    explicit FreqTable(Prompter& prompter);
    ~FreqTable(); // stores a pending edit
    FreqTable(const FreqTable&) = delete;
    FreqTable& operator=(const FreqTable&) = delete;

    // Closes the open table (storing its pending edit), then opens path read-write without creating it.
    // Fails, leaving no table open, for a missing path, a directory, a file that is no database, a
    // truncated one, or one that lacks the table or one of its four fields. why receives the reason.
    bool open(const std::string& path, std::string* why = nullptr);
    void close();
    bool isOpen() const;
    // Whether the last open failed only because another program held the file locked.
    bool openFailedOnLock() const;
    const std::string& path() const;

    bool FindFirstByTag(std::string_view tag);
    bool FindFirstByCode(std::int16_t code);
    bool MoveFirst();
    bool MoveLast();
    bool MoveNext();
    bool MovePrevious();
    bool isEOF() const; // past the last record; true with isBOF in an empty table or with no table open
    bool isBOF() const; // before the first record
    bool AddNew();      // a new, empty record becomes current; stored at the next move
    bool Delete();      // the cursor stays, without a current record, until the next move; the boxes keep
                        // the deleted record's texts until then
    bool hasCurrentRecord() const;
    // Where the cursor stands, to come back to later: the current stored record, or nullopt.
    std::optional<std::int64_t> bookmark() const;
    // Back to a bookmarked record, if it is still there (a leave, like any move). A gone record is a miss.
    bool gotoBookmark(std::int64_t mark);
    std::size_t recordCount() const;
    // Whether a stored record holds the tag; the cursor stays.
    bool holdsTag(std::string_view tag) const;
    // Visits the tag of every stored record, in record order.
    void forEachTag(const std::function<void(const std::string&)>& visit) const;

    // The bound boxes.
    const std::string& textASCII() const;
    const std::string& TextFREQ() const;
    const std::string& textCHNL() const;
    bool lockOut() const;
    void editASCII(std::string text);
    void editFREQ(std::string text);
    void editCHNL(std::string text);
    void editLockOut(bool locked);

    // Counts changes of what the boxes show, for a view that mirrors them.
    std::uint64_t revision() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace qlm
