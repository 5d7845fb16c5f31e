/*
 * Opens the frequency database named on the front panel, and through the file dialog keeps asking
 * until a file opens or the program's end is requested. LoadDataBase tries a second time, after a
 * wait, when the failure came from another program's lock, and it records the outcome in
 * lastOpenFailed_. ChooseDataBase reads that flag after each load to decide whether to loop again
 * and whether Cancel should offer to quit.
 */
#include "freqdb/Database.h"

#include "core/FrontPanel.h"
#include "core/ProgramEnd.h"
#include "core/Prompter.h"
#include "freqdb/FreqTable.h"

#include <thread>

namespace qlm {

namespace {

// Long enough for another program to finish a write, short enough not to be noticed.
constexpr std::chrono::milliseconds kLockWait{500};

// "the file does not exist" -> "The file does not exist."
std::string sentence(std::string reason) {
    if (reason.empty())
        return reason;
    if (reason.front() >= 'a' && reason.front() <= 'z')
        reason.front() = static_cast<char>(reason.front() - 'a' + 'A');
    if (reason.back() != '.')
        reason += '.';
    return reason;
}

} // namespace

void Database::LoadDataBase() {
    const std::string& name = panel_.CD1FileName.get();
    std::string why;
    bool opened = table_.open(name, &why);
    // The second try happens only for a lock failure; when lockWait_ is set it replaces the sleep,
    // so tests do not wait.
    if (!opened && table_.openFailedOnLock()) {
        if (lockWait_)
            lockWait_();
        else
            std::this_thread::sleep_for(kLockWait);
        opened = table_.open(name, &why);
    }
    if (opened) {
        lastOpenFailed_ = false;
        return;
    }
    prompter_.message("Not a valid QLM Database file!\n\n" + sentence(why));
    lastOpenFailed_ = true;
}

void Database::ChooseDataBase() {
    // The guard raises choosing_ for the whole loop and restores its earlier value on every
    // return, early ones included.
    struct Choosing {
        bool& flag;
        bool was = flag;
        explicit Choosing(bool& f) : flag(f) { flag = true; }
        ~Choosing() { flag = was; }
    } choosing(choosing_);
    // A Cancel after a failed file would only open that file again, and fail again.
    bool afterFailure = lastOpenFailed_;
    while (!programEnd_.requested()) {
        const FileDialogRequest request{std::string(kDatabaseFilter), std::string(kDatabaseExtension),
                                        panel_.CD1FileName.get()};
        // A Cancel before any failure falls through to LoadDataBase with the name already in CD1,
        // so the named file is opened again.
        if (auto chosen = prompter_.openFile(request)) {
            panel_.CD1FileName.set(std::move(*chosen));
        } else if (afterFailure) {
            // The dialog may have closed because the program's end was requested; in that case no
            // quit offer is shown.
            if (programEnd_.requested())
                return;
            if (prompter_.message(quitOffer(panel_.CD1FileName.get()), Buttons::OkCancel) == Answer::Ok)
                programEnd_.request();
            // The load is skipped. After OK the loop condition ends the loop; after Cancel the
            // dialog comes back.
            continue;
        }
        LoadDataBase();
        // A successful open ends the loop; so does a program end requested in the meantime.
        if (!lastOpenFailed_ || programEnd_.requested())
            return;
        prompter_.message(notValidMessage(panel_.CD1FileName.get()));
        afterFailure = true;
    }
}

std::string Database::notValidMessage(const std::string& fileName) {
    return fileName + " is not a valid QLM Structured .MDB file.  QLM Requires a Valid File for defining "
                      "Frequency Definitions. ";
}

std::string Database::quitOffer(const std::string& fileName) {
    return "No other file was chosen, and " + (fileName.empty() ? std::string("no file") : fileName) +
           " will not open. Quit QLM now? Its settings stay as they were.\n\nOK quits QLM; Cancel shows the "
           "file dialog again.";
}

} // namespace qlm
