/*
 * Writes cursor edits, new records and deletions to the SQLite file, and changes the in-memory
 * records only after the file accepts each change. An edit becomes a FieldChanges holding just the
 * fields that differ from the stored record. A DECIMAL text goes through codeToStore, which may
 * drop the code change and report why. After each write the record is read back, so memory holds
 * what the file stored; each refusal is shown to the operator with the file's error.
 */
#include "freqdb/RecordWriter.h"

#include "core/Prompter.h"
#include "freqdb/CodeText.h"
#include "freqdb/SqliteFile.h"

namespace qlm {

namespace {

std::string asciiOf(std::optional<std::int16_t> code) { return code ? std::to_string(*code) : std::string(); }

} // namespace

RecordWriter::RecordWriter(Prompter& prompter, SqliteFile& file, FreqRecords& records,
                           const std::string& path)
    : prompter_(prompter), file_(file), records_(records), path_(path) {}

bool RecordWriter::storeEdit(FreqRecords::const_iterator it, const FreqBoxes& boxes) {
    const FreqRecord& record = it->second;
    FieldChanges changes;
    if (boxes.ascii != record.ascii) {
        // An invalid DECIMAL leaves setCode false and keeps the stored code: "1.5" typed over "12"
        // keeps 12.
        const Code code = codeToStore(boxes.ascii, record.ascii);
        changes.setCode = code.valid;
        changes.code = code.value;
    }
    if (boxes.freq != record.freq)
        changes.freq = boxes.freq;
    if (boxes.chnl != record.chnl)
        changes.chnl = boxes.chnl;
    if (boxes.lockOut != record.lockOut)
        changes.lockOut = boxes.lockOut;
    if (changes.empty())
        return true;
    // The file is written first; memory changes only when the write succeeds, so a refused store
    // leaves the record and its indexes as they were.
    if (!file_.update(it->first, changes)) {
        reportRefused("The record could not be stored");
        return false;
    }
    FreqRecord written = record;
    if (changes.setCode) {
        written.code = changes.code;
        // The ASCII text is rebuilt from the code, so " 42 " is held as "42".
        written.ascii = asciiOf(changes.code);
    }
    written.freq = boxes.freq;
    written.chnl = boxes.chnl;
    written.lockOut = boxes.lockOut;
    // put replaces the record in place under the same rowid, so the cursor's iterator stays valid
    // while the indexes move to the new tag and code.
    records_.put(it->first, reread(it->first, std::move(written)));
    return true;
}

bool RecordWriter::storeNew(const FreqBoxes& boxes) {
    // Nothing typed into a new record: there is nothing worth a record in the file.
    if (boxes.blank())
        return true;
    // The empty kept text means a bad DECIMAL in a new record is stored with no code.
    const FieldValues values{codeToStore(boxes.ascii, "").value, boxes.freq, boxes.chnl, boxes.lockOut};
    const auto rowid = file_.insert(values);
    if (!rowid) {
        reportRefused("The new record could not be stored");
        return false;
    }
    records_.put(*rowid, reread(*rowid, {asciiOf(values.code), values.code, values.freq, values.chnl,
                                         values.lockOut}));
    return true;
}

std::optional<FreqRecords::const_iterator> RecordWriter::remove(FreqRecords::const_iterator it) {
    if (!file_.remove(it->first)) {
        reportRefused("The record could not be deleted");
        return std::nullopt;
    }
    // erase returns the following record, which FreqTable keeps as the Gap position.
    return records_.erase(it);
}

RecordWriter::Code RecordWriter::codeToStore(const std::string& text, const std::string& kept) {
    // Text made only of spaces and tabs counts as blank and is not checked as a number.
    if (text.find_first_not_of(" \t") == std::string::npos)
        return {};
    if (const auto code = codeOfText(text))
        return {true, code};
    report("The DECIMAL value \"" + text + "\" is not a whole number from -32768 to 32767. " +
           (kept.empty() ? std::string("The record is stored without a code.")
                         : "The record keeps its code " + kept + "."));
    return {false, std::nullopt};
}

FreqRecord RecordWriter::reread(std::int64_t rowid, FreqRecord written) {
    // The field types of the file may turn a value into another form: keep what it holds. Should that read
    // fail, what was written is the best guess.
    auto held = file_.read(rowid);
    return held ? std::move(*held) : std::move(written);
}

void RecordWriter::report(const std::string& text) { prompter_.message(text, Buttons::Ok, kAppTitle); }

void RecordWriter::reportRefused(const std::string& what) {
    report(what + " in \"" + path_ + "\": " + file_.error() + ".");
}

} // namespace qlm
