/*
 * Runs one table or bank import or export from the command line and turns its TransferResult into
 * terminal output and an exit status.
 */
#include "channels/ChannelCommand.h"

#include "channels/ChannelTransfer.h"
#include "settings/SettingsFile.h"
#include "shell/Startup.h"

#include <ostream>

namespace qlm {

namespace {

// A message is one line, or a line and its list of reasons one a line; a carriage return from a file name
// would hide the start of a line on a terminal.
std::string lines(std::string text) {
    // Only carriage returns are replaced; newlines stay, so a message and its reasons keep their
    // lines.
    for (char& c : text) {
        if (c == '\r')
            c = ' ';
    }
    return text;
}

} // namespace

int ChannelCommand::run(const ChannelJob& job, SettingsFile& settings, std::ostream& out, std::ostream& err) {
    using Kind = ChannelJob::Kind;
    const auto& [kind, database, file, bank, append] = job;
    const ChannelTransfer transfer;
    // Bank jobs match tags against the database named in the settings file, while table jobs use
    // the job's database, so only bank jobs need the settings entry.
    const std::string settingsDatabase = kind == Kind::ExportBank || kind == Kind::ImportBank
                                             ? Startup::databaseFile(settings)
                                             : std::string();
    if ((kind == Kind::ExportBank || kind == Kind::ImportBank) && settingsDatabase.empty()) {
        err << "qlm: " << settings.path().string()
            << " names no database file; start QLM once and choose one, then the banks can match its tags\n"
            << std::flush;
        return 1;
    }
    TransferResult result;
    switch (kind) {
    case Kind::ExportTable:
        result = transfer.exportTable(database, file);
        break;
    case Kind::ImportTable:
        result = transfer.importTable(file, database, append);
        break;
    case Kind::ExportBank:
        result = transfer.exportBank(settings, bank, settingsDatabase, file);
        break;
    case Kind::ImportBank:
        result = transfer.importBank(settings, bank, file, settingsDatabase);
        break;
    }
    if (!result.ok) {
        err << "qlm: " << lines(result.message) << '\n' << std::flush;
        return 1;
    }
    // A CSV result is written as it is, with no line added after it.
    if (!result.csv.empty())
        out << result.csv;
    else
        out << lines(result.message) << '\n';
    // Flushing before the check makes a write failure, such as a closed pipe, end in status 1.
    out.flush();
    if (!out) {
        err << "qlm: the output could not be written\n" << std::flush;
        return 1;
    }
    return 0;
}

} // namespace qlm
