#pragma once

#include <iosfwd>
#include <string>

namespace qlm {

class SettingsFile;

// One channel-list command of the command line, run without a window.
struct ChannelCommand {
    enum class Kind { ExportTable, ImportTable, ExportBank, ImportBank };
    Kind kind = Kind::ExportTable;
    std::string database; // the table commands name it; the bank commands use the settings file's
    std::string file;     // empty: standard output, for an export
    int bank = 1;         // 1 to 9
    bool append = false;

    // Runs it. An export without a file writes the CSV to out; an import, or an export to a file, writes
    // what it did to out as one line. A failure writes one line to err and changes nothing. Returns the
    // exit status: 0 done, 1 failed.
    int run(SettingsFile& settings, std::ostream& out, std::ostream& err) const;
};

} // namespace qlm
