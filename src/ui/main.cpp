#include "core/Clock.h"
#include "settings/SettingsFile.h"
#include "shell/BoardLink.h"
#include "shell/CommandLine.h"
#include "shell/Controller.h"
#include "ui/DataFolder.h"
#include "ui/DispatcherPulse.h"
#include "ui/MainWindow.h"
#include "ui/QtPrompter.h"
#include "ui/Session.h"
#include "ui/StopSignals.h"
#include "ui/TickReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// --template: where the program finds the template it copies to the user's data folder.
int showTemplate() {
    using qlm::ui::DataFolder;
    const auto sources = DataFolder::templateSources();
    const auto found = DataFolder::findTemplate(sources);
    if (found.empty()) {
        std::fputs("qlm: no template QLM4.mdb; looked for", stderr);
        for (const auto& source : sources)
            std::fprintf(stderr, " %s", source.c_str());
        std::fputs("\n", stderr);
        return 1;
    }
    std::printf("%s\n", found.c_str());
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace qlm;
    QElapsedTimer started;
    started.start();

    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
    case CommandLine::Action::ShowHelp:
        std::fputs(helpText().c_str(), stdout);
        return 0;
    case CommandLine::Action::ShowVersion:
        std::fputs(versionText().c_str(), stdout);
        return 0;
    case CommandLine::Action::ShowTemplate:
        return showTemplate();
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "qlm: %s\n", line.problem.c_str());
        return 2;
    case CommandLine::Action::RunWindow:
        break;
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("qlm"));
    QApplication::setApplicationName(QStringLiteral("qlm"));
    QApplication::setDesktopFileName(QStringLiteral(QLM_APP_ID)); // the installed entry, for the window's icon

    SettingsFile settings(SettingsFile::defaultPath());
    const auto dataFolder = ui::DataFolder::path();
    ui::DataFolder::provideTemplate(dataFolder, ui::DataFolder::templateSources());

    ui::QtPrompter prompter;
    prompter.setDefaultFolder(dataFolder.string());

    BoardLink link = openBoardLink(settings);
    if (!link.problem.empty())
        QMessageBox::warning(nullptr, QStringLiteral("QLM"), QString::fromStdString(link.problem));

    SteadyClock clock;
    Controller controller(*link.io, settings, prompter, clock);
    ui::Session session(controller);
    ui::MainWindow window(session, link.simulated);
    prompter.setParent(&window);
    prompter.setBeforeShow([&window] { window.sync(); });

    // The load sequence's boxes and file dialog come before the window.
    controller.startup.load();
    if (controller.programEnd.requested())
        return 0;

    std::unique_ptr<ui::TickReport> report;
    if (ui::TickReport::wanted()) {
        report = std::make_unique<ui::TickReport>(started, link.simulated, nullptr);
        QObject::connect(&window.cycleTimer(), &ui::CycleTimer::timeout, report.get(),
                         &ui::TickReport::ticked);
    }
    session.refresh();
    window.show();
    window.showBoard();
    window.startCycle();
    // The cycle's ticks never wake the dispatcher; this does, so the window manager's close request and
    // every other X event is handled within milliseconds even while the window idles.
    ui::DispatcherPulse pulse;
    pulse.start();
    // From here on a stop by signal closes the window as the close box does; before, the load sequence
    // had nothing to save.
    ui::StopSignals stopSignals;
    QObject::connect(&stopSignals, &ui::StopSignals::stopRequested, &window, &QWidget::close);
    return QApplication::exec();
}
