/*
 * Shows Qt message boxes and the file dialog for the Prompter interface. Each runs modally through
 * run, which remembers the open dialog so that stop can reject it. Once stopped, questions are
 * answered without showing anything, and a box closed by stop counts as Cancel. beforeShow runs
 * before each box or dialog, so the window behind it can be brought up to date.
 */
#include "ui/QtPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace qlm::ui {

namespace {
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

void QtPrompter::stop() {
    // stopped_ is set before reject, so when exec returns inside run, ask and openFile see it and
    // turn the result into Cancel or no file.
    stopped_ = true;
    if (open_)
        open_->reject();
}

int QtPrompter::run(QDialog& dialog) {
    // open_ is a QPointer, so it becomes null by itself if the dialog is destroyed.
    open_ = &dialog;
    const int result = dialog.exec();
    open_ = nullptr;
    return result;
}

Answer QtPrompter::message(std::string_view text, Buttons buttons, std::string_view title) {
    return ask(text, buttons, title, {});
}

void QtPrompter::messageWithDetails(std::string_view text, std::string_view details) {
    ask(text, Buttons::Ok, kAppTitle, details);
}

Answer QtPrompter::ask(std::string_view text, Buttons buttons, std::string_view title,
                       std::string_view details) {
    // A stopped prompter still answers: a box with only OK gets Ok, and any other choice of
    // buttons gets Cancel.
    if (stopped_)
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    if (beforeShow_)
        beforeShow_();
    QMessageBox box(parent_);
    // Blocks the main window and its dialogs, not the simulated board's window: the operator must be able
    // to plug the board back in while "QLM Can not find Hardware!" waits for Retry.
    if (parent_)
        box.setWindowModality(Qt::WindowModal);
    box.setWindowTitle(qs(title));
    box.setText(qs(text));
    if (!details.empty())
        box.setDetailedText(qs(details)); // behind "Show Details..."
    // Only the Retry/Cancel box carries the warning icon.
    box.setIcon(buttons == Buttons::RetryCancel ? QMessageBox::Warning : QMessageBox::NoIcon);
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    }
    const int answer = run(box);
    if (stopped_)
        return Answer::Cancel;
    switch (answer) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Retry:
        return Answer::Retry;
    // Any other result, Ok among them, maps to Ok.
    default:
        return Answer::Ok;
    }
}

std::optional<std::string> QtPrompter::openFile(const FileDialogRequest& request) {
    if (stopped_)
        return std::nullopt;
    if (beforeShow_)
        beforeShow_();
    // "Description (*.ext)|*.ext" becomes Qt's "Description (*.ext)".
    const QString filter = qs(request.filter).section('|', 0, 0);
    // The dialog opens in the folder of the current file when there is one, and otherwise in the
    // default folder.
    QString folder = qs(defaultFolder_);
    if (!request.currentFile.empty())
        folder = QFileInfo(qs(request.currentFile)).absolutePath();
    QFileDialog dialog(parent_, QString(), folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // any name is accepted, existing or not
    dialog.setDefaultSuffix(qs(request.defaultExtension));
    if (!request.currentFile.empty())
        dialog.selectFile(qs(request.currentFile));
    // A rejected dialog, a stop while it was open, or an empty selection all give no file.
    if (run(dialog) != QDialog::Accepted || stopped_ || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

void QtPrompter::beep() { QApplication::beep(); }

} // namespace qlm::ui
