/*
 * Runs the window's imports and exports through ChannelTransfer, refreshes what the window shows
 * after an import, and reports every outcome in a message box.
 */
#include "channels/ChannelMenu.h"

#include "channels/ChannelTransfer.h"
#include "core/Prompter.h"
#include "shell/Controller.h"

namespace qlm {

void ChannelMenu::report(const TransferResult& result) {
    // The message names the first reasons; the box keeps every one behind "Show Details...".
    if (result.reasons.size() <= kProblemsShown) {
        controller_.prompter().message(result.message);
        return;
    }
    std::string details;
    // Each reason gets its own line in the details.
    for (const std::string& reason : result.reasons)
        details += reason + "\n";
    controller_.prompter().messageWithDetails(result.message, details);
}

bool ChannelMenu::importChannels(const ChannelRequest& request) {
    const ChannelTransfer transfer(kProblemsShown);
    const std::string database = controller_.databaseFile();
    TransferResult result;
    if (request.target == ChannelRequest::Target::Table) {
        // The open table goes only once every row has passed, so a refused file leaves the cursor alone.
        bool closed = false;
        // beforeWrite runs only once the import is about to write, so closed stays false on any
        // refusal and the table is reopened only if it was closed.
        result = transfer.importTable(request.file, database, request.append, [this, &closed] {
            controller_.closeTable();
            closed = true;
        });
        // The table is reopened even when the write itself failed, since it was closed before the
        // write.
        if (closed)
            controller_.reopenTable();
    } else {
        result = transfer.importBank(controller_.settings(), request.bank, request.file, database);
        if (result.ok)
            controller_.reloadBank(ChannelTransfer::bankSection(request.bank));
    }
    report(result);
    return result.ok;
}

bool ChannelMenu::exportChannels(const ChannelRequest& request) {
    const ChannelTransfer transfer(kProblemsShown);
    const std::string database = controller_.databaseFile();
    // An export leaves the database and the window as they are, so there is nothing to refresh.
    const TransferResult result =
        request.target == ChannelRequest::Target::Table
            ? transfer.exportTable(database, request.file)
            : transfer.exportBank(controller_.settings(), request.bank, database, request.file);
    report(result);
    return result.ok;
}

} // namespace qlm
