#include "channels/ChannelCommand.h"

#include "channels/ChannelTransfer.h"
#include "settings/SettingsFile.h"
#include "shell/Startup.h"

#include <ostream>

namespace qlm {

namespace {

// A message names rows and files that may hold line breaks; a script reads one line.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

} // namespace

int ChannelCommand::run(const ChannelJob& job, SettingsFile& settings, std::ostream& out, std::ostream& err) {
    using Kind = ChannelJob::Kind;
    const auto& [kind, database, file, bank, append] = job;
    const ChannelTransfer transfer;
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
        err << "qlm: " << oneLine(result.message) << '\n' << std::flush;
        return 1;
    }
    if (!result.csv.empty())
        out << result.csv;
    else
        out << oneLine(result.message) << '\n';
    out.flush();
    if (!out) {
        err << "qlm: the output could not be written\n" << std::flush;
        return 1;
    }
    return 0;
}

} // namespace qlm
