/*
 * Keeps the frequency table in memory, mirrored from the SQLite file, with a cursor that works
 * like a recordset: moves, finds, AddNew and Delete. Impl holds the loaded records, the cursor
 * position as a Where state plus an iterator, and the boxes the view shows. Every move first calls
 * leave, which hands a pending edit or a new record to RecordWriter to store, and only then
 * repositions. Each real change to the shown boxes bumps revision, so a view can tell when to
 * redraw.
 */
#include "freqdb/FreqTable.h"

#include "freqdb/FreqBoxes.h"
#include "freqdb/FreqRecords.h"
#include "freqdb/RecordWriter.h"
#include "freqdb/SqliteFile.h"

#include <functional>

namespace qlm {

struct FreqTable::Impl {
    // Where the cursor stands. Gap: on a deleted record, `at` being the record that followed it.
    // New: on a record made by AddNew and not yet stored; `back`/`backAt` is where it stood before.
    enum class Where { Before, On, After, Gap, New };
    using Iter = FreqRecords::const_iterator;

    // writer is declared after file, path and records, so they are already constructed when it
    // takes its references; declaring it above them would hand it unconstructed members.
    explicit Impl(Prompter& prompter) : writer(prompter, file, records, path) {}

    SqliteFile file;
    std::string path;
    bool openLocked = false; // the last open failed on another program's lock
    FreqRecords records;
    RecordWriter writer;
    Where where = Where::Before;
    Iter at;
    Where back = Where::Before;
    Iter backAt;
    FreqBoxes boxes;
    std::uint64_t revision = 0;

    // Equal boxes change nothing, so revision counts only real changes; a move onto a record with
    // the same texts leaves it as it was.
    void show(const FreqBoxes& shown) {
        if (shown == boxes)
            return;
        boxes = shown;
        ++revision;
    }

    // Shows the record at the cursor, or empty boxes where there is none.
    void showCursor() { show(where == Where::On ? FreqBoxes::of(at->second) : FreqBoxes{}); }

    // The iterator defaults to an empty one for Before and After, states in which at is never
    // read.
    void stand(Where w, Iter it = {}) {
        where = w;
        at = it;
        showCursor();
    }

    void standOn(Iter it) { stand(it == records.end() ? Where::After : Where::On, it); }

    void edit(const std::function<void(FreqBoxes&)>& change) {
        // Edits are ignored unless a record is current; in Before, After and Gap the boxes stay as
        // shown.
        if (where != Where::On && where != Where::New)
            return;
        FreqBoxes edited = boxes;
        change(edited);
        show(edited);
    }

    // Stores what the record being left holds; the cursor then stands where the move is taken from.
    bool leave() {
        // An edited stored record goes to the file; Before, After and Gap have nothing to store.
        if (where == Where::On)
            return writer.storeEdit(at, boxes);
        if (where != Where::New)
            return true;
        // The cursor returns to where AddNew found it, whether or not the store succeeded; the
        // move that called leave then steps on from there.
        const bool stored = writer.storeNew(boxes);
        where = back;
        at = backAt;
        return stored;
    }

    template <typename First> bool find(First first) {
        if (!file.isOpen())
            return false;
        // A miss returns before leave, so a pending edit stays pending and the cursor stays where
        // it is.
        if (first() == records.end())
            return true;
        const bool stored = leave();
        // The stored edit may have moved the key onto or off a record: look again.
        const Iter found = first();
        // If the store took the key away, the cursor stays where leave put it and only the boxes
        // are refreshed.
        if (found != records.end())
            stand(Where::On, found);
        else
            showCursor();
        return stored;
    }

    void close() {
        if (file.isOpen())
            leave();
        file.close();
        records.clear();
        path.clear();
        stand(Where::Before);
    }
};

FreqTable::FreqTable(Prompter& prompter) : impl_(std::make_unique<Impl>(prompter)) {}

FreqTable::~FreqTable() { impl_->close(); }

bool FreqTable::open(const std::string& path, std::string* why) {
    // Closing first stores any pending edit of the previous table before its records are replaced.
    close();
    Impl& t = *impl_;
    bool loaded = t.file.open(path);
    if (loaded)
        loaded = t.file.load(
            [&t](std::int64_t rowid, FreqRecord&& record) { t.records.put(rowid, std::move(record)); });
    // openLocked is set only for a failure the file reports as a lock; Database reads it to decide
    // on one more try.
    t.openLocked = !loaded && t.file.locked();
    if (!loaded) {
        if (why)
            *why = t.file.error();
        // No partial load survives a failure: the file closes, and any records read before the
        // error are dropped.
        t.file.close();
        t.records.clear();
        return false;
    }
    t.path = path;
    // An empty table starts at Before, which isEOF and isBOF both report as true.
    if (t.records.empty())
        t.stand(Impl::Where::Before);
    else
        t.stand(Impl::Where::On, t.records.begin());
    return true;
}

void FreqTable::close() { impl_->close(); }

bool FreqTable::isOpen() const { return impl_->file.isOpen(); }

bool FreqTable::openFailedOnLock() const { return impl_->openLocked; }

const std::string& FreqTable::path() const { return impl_->path; }

bool FreqTable::FindFirstByTag(std::string_view tag) {
    return impl_->find([this, tag] { return impl_->records.firstByTag(tag); });
}

bool FreqTable::FindFirstByCode(std::int16_t code) {
    return impl_->find([this, code] { return impl_->records.firstByCode(code); });
}

bool FreqTable::MoveFirst() {
    Impl& t = *impl_;
    if (!t.file.isOpen())
        return false;
    const bool stored = t.leave();
    if (t.records.empty())
        t.stand(Impl::Where::Before);
    else
        t.standOn(t.records.begin());
    return stored;
}

bool FreqTable::MoveLast() {
    Impl& t = *impl_;
    if (!t.file.isOpen())
        return false;
    const bool stored = t.leave();
    if (t.records.empty())
        t.stand(Impl::Where::After);
    else
        t.standOn(std::prev(t.records.end()));
    return stored;
}

bool FreqTable::MoveNext() {
    Impl& t = *impl_;
    if (!t.file.isOpen())
        return false;
    const bool stored = t.leave();
    switch (t.where) {
    case Impl::Where::Before:
        t.standOn(t.records.begin());
        break;
    case Impl::Where::On:
        // After the last record, std::next gives end(), which standOn turns into After.
        t.standOn(std::next(t.at));
        break;
    case Impl::Where::Gap:
        // In a Gap, at already holds the record that followed the deleted one, so Next lands on
        // it, or on After when the last record was deleted.
        t.standOn(t.at);
        break;
    case Impl::Where::After:
    case Impl::Where::New:
        t.showCursor();
        break;
    }
    return stored;
}

bool FreqTable::MovePrevious() {
    Impl& t = *impl_;
    if (!t.file.isOpen())
        return false;
    const bool stored = t.leave();
    switch (t.where) {
    case Impl::Where::After:
        // From After, Previous goes to the last record; an empty table stays at After.
        if (t.records.empty())
            t.stand(Impl::Where::After);
        else
            t.stand(Impl::Where::On, std::prev(t.records.end()));
        break;
    case Impl::Where::On:
    case Impl::Where::Gap:
        // From the first record, or from a gap in front of it, the cursor goes to Before with
        // empty boxes.
        if (t.at == t.records.begin())
            t.stand(Impl::Where::Before);
        else
            t.stand(Impl::Where::On, std::prev(t.at));
        break;
    case Impl::Where::Before:
    case Impl::Where::New:
        t.showCursor();
        break;
    }
    return stored;
}

bool FreqTable::isEOF() const {
    const Impl& t = *impl_;
    return t.where == Impl::Where::After || (t.where == Impl::Where::Before && t.records.empty());
}

bool FreqTable::isBOF() const {
    const Impl& t = *impl_;
    return t.where == Impl::Where::Before || (t.where == Impl::Where::After && t.records.empty());
}

bool FreqTable::AddNew() {
    Impl& t = *impl_;
    if (!t.file.isOpen())
        return false;
    const bool stored = t.leave();
    // The position after leave is saved, so deleting the new record, or storing it on the next
    // move, comes back to it.
    t.back = t.where;
    t.backAt = t.at;
    t.where = Impl::Where::New;
    t.show({});
    return stored;
}

bool FreqTable::Delete() {
    Impl& t = *impl_;
    // Deleting a new record that was never stored only drops it; the file is not touched.
    if (t.where == Impl::Where::New) {
        t.stand(t.back, t.backAt);
        return true;
    }
    if (t.where != Impl::Where::On)
        return false;
    const auto follower = t.writer.remove(t.at);
    if (!follower)
        return false;
    // The cursor stays in a Gap, with the boxes still showing the deleted texts; at marks the
    // follower, which may be end().
    t.where = Impl::Where::Gap;
    t.at = *follower;
    return true;
}

std::optional<std::int64_t> FreqTable::bookmark() const {
    const Impl& t = *impl_;
    if (t.where != Impl::Where::On)
        return std::nullopt;
    // The rowid is the mark, so a record deleted since then makes gotoBookmark a miss.
    return t.at->first;
}

bool FreqTable::gotoBookmark(std::int64_t mark) {
    return impl_->find([this, mark] { return impl_->records.find(mark); });
}

bool FreqTable::hasCurrentRecord() const {
    return impl_->where == Impl::Where::On || impl_->where == Impl::Where::New;
}

std::size_t FreqTable::recordCount() const { return impl_->records.size(); }

bool FreqTable::holdsTag(std::string_view tag) const {
    // Only stored records are looked at; an edit that has not been stored yet is not seen.
    return impl_->records.firstByTag(tag) != impl_->records.end();
}

void FreqTable::forEachTag(const std::function<void(const std::string&)>& visit) const {
    // Records are visited in rowid order, and a tag held by several records is visited once for
    // each.
    for (const auto& [rowid, record] : impl_->records)
        visit(record.freq);
}

const std::string& FreqTable::textASCII() const { return impl_->boxes.ascii; }

const std::string& FreqTable::TextFREQ() const { return impl_->boxes.freq; }

const std::string& FreqTable::textCHNL() const { return impl_->boxes.chnl; }

bool FreqTable::lockOut() const { return impl_->boxes.lockOut; }

void FreqTable::editASCII(std::string text) {
    // The lambda moves the captured text into the box; edit calls it at most once.
    impl_->edit([&text](FreqBoxes& b) { b.ascii = std::move(text); });
}

void FreqTable::editFREQ(std::string text) {
    impl_->edit([&text](FreqBoxes& b) { b.freq = std::move(text); });
}

void FreqTable::editCHNL(std::string text) {
    impl_->edit([&text](FreqBoxes& b) { b.chnl = std::move(text); });
}

void FreqTable::editLockOut(bool locked) {
    impl_->edit([locked](FreqBoxes& b) { b.lockOut = locked; });
}

std::uint64_t FreqTable::revision() const { return impl_->revision; }

} // namespace qlm
