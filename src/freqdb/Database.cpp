#include "freqdb/Database.h"

#include "core/ControllerState.h"
#include "core/FrontPanel.h"
#include "core/Prompter.h"
#include "freqdb/FreqTable.h"

namespace qlm {

void Database::LoadDataBase() {
    if (table_.open(panel_.CD1FileName.get())) {
        state_.DataBaseBad = 0;
        return;
    }
    prompter_.message("Not a valid QLM Database file!");
    state_.DataBaseBad = -1;
}

void Database::ChooseDataBase() {
    for (;;) {
        const FileDialogRequest request{std::string(kDatabaseFilter), std::string(kDatabaseExtension),
                                        panel_.CD1FileName.get()};
        if (auto chosen = prompter_.openFile(request))
            panel_.CD1FileName.set(std::move(*chosen));
        LoadDataBase();
        if (state_.DataBaseBad != -1)
            return;
        prompter_.message(notValidMessage(panel_.CD1FileName.get()));
    }
}

std::string Database::notValidMessage(const std::string& fileName) {
    return fileName + " is not a valid QLM Structured .MDB file.  QLM Requires a Valid File for defining "
                      "Frequency Definitions. ";
}

} // namespace qlm
