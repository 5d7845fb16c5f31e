#include "activity/ActivityLog.h"
#include "activity/Recording.h"
#include "channels/ChannelCommand.h"
#include "remote/PasswordCommand.h"
#include "core/Clock.h"
#include "port/Links.h"
#include "runtime/DataFolder.h"
#include "runtime/Headless.h"
#include "runtime/RemoteStart.h"
#include "runtime/Session.h"
#include "runtime/StopSignals.h"
#include "runtime/TickReport.h"
#include "settings/InstanceLock.h"
#include "settings/SettingsFile.h"
#include "shell/BoardLink.h"
#include "shell/CommandLine.h"
#include "shell/Controller.h"
#include "shell/ControllerParts.h"
#include "shell/Privileges.h"
#include "ui/DispatcherPulse.h"
#include "ui/MainWindow.h"
#include "ui/QtPrompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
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

// A second QLM on the same settings file ends at once, writing nothing. The window says so in a box as
// well: started from a menu, it has no terminal. Every capability goes before the toolkit runs.
int refuseSecondInstance(const qlm::InstanceLock& lock, bool window, int argc, char* argv[]) {
    std::fprintf(stderr, "qlm: %s\n", lock.error().c_str());
    if (!window)
        return 1;
    std::string error;
    qlm::dropAllCapabilities(error);
    QApplication app(argc, argv);
    QMessageBox::critical(nullptr, QStringLiteral("QLM"), QString::fromStdString(lock.error()));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    using namespace qlm;
    QElapsedTimer started;
    started.start();

    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    bool refused = false;
    if (const std::string said = shedPrivileges(line.action, refused); !said.empty())
        std::fputs(said.c_str(), stderr);
    if (refused)
        return 1;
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
    case CommandLine::Action::Channels: {
        // No window and no toolkit: runs where there is no display. A bank import writes the settings
        // file, which a running QLM would overwrite with its own banks.
        SettingsFile settings(SettingsFile::defaultPath());
        std::optional<InstanceLock> lock;
        if (line.channels.kind == ChannelJob::Kind::ImportBank) {
            lock.emplace(settings.path());
            if (lock->refused())
                return refuseSecondInstance(*lock, false, argc, argv);
        }
        return ChannelCommand::run(line.channels, settings, std::cout, std::cerr);
    }
    case CommandLine::Action::SetRemotePassword: {
        SettingsFile settings(SettingsFile::defaultPath());
        return remote::setRemotePassword(settings, 0, std::cerr);
    }
    case CommandLine::Action::RunWindow:
        break;
    }

    // One QLM per settings file, held until the program ends.
    const InstanceLock lock(SettingsFile::defaultPath());
    if (lock.refused())
        return refuseSecondInstance(lock, !line.headless, argc, argv);

    // The board link first and then every capability goes, before the window system, its plugins and the
    // file dialog run any code in this process.
    SettingsFile settings(SettingsFile::defaultPath());
    BoardLink link = openBoardLink(settings);
    if (line.headless)
        return ui::Headless::run(argc, argv, line, started, settings, link);

    // A picture of the display is a few small rectangles, 25 times a second while the radio scans: sent as
    // plain image requests they cost less than a shared memory segment, which the X server must confirm
    // before the next picture may be painted into it.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("qlm"));
    QApplication::setApplicationName(QStringLiteral("qlm"));
    QApplication::setDesktopFileName(QStringLiteral(QLM_APP_ID)); // the installed entry, for the window's icon

    const auto dataFolder = ui::DataFolder::path();
    ui::DataFolder::provideTemplate(dataFolder, ui::DataFolder::templateSources());

    ui::QtPrompter prompter;
    prompter.setDefaultFolder(dataFolder.string());

    // From here on a stop signal ends the program through its own sequence rather than killing it.
    ui::StopSignals stopSignals;
    QObject::connect(&stopSignals, &ui::StopSignals::stopRequested, [] { QCoreApplication::exit(0); });
    if (!link.problem.empty())
        QMessageBox::warning(nullptr, QStringLiteral("QLM"), QString::fromStdString(link.problem));
    if (stopSignals.requested())
        return 0;

    SteadyClock clock;
    ControllerParts parts(*link.io, settings, prompter, clock);
    Controller controller(parts);
    ui::Session session(controller);
    ui::MainWindow window(session, link.simulated);
    prompter.setParent(&window);
    prompter.setBeforeShow([&window] { window.sync(); });

    // A stop by SIGTERM, SIGINT or SIGHUP: while the program is on its way in (the load sequence with its
    // boxes and file dialog, the boxes main() shows before the window, the first tick's database open, the
    // database file dialog loop) it ends at once and writes nothing, as Cancel on the welcome does; once
    // running it closes the main window as the close box does, so the settings are saved, whatever box is
    // open. QCoreApplication::exit ends every event loop, a box's too, and one started afterwards returns
    // at once; main() then returns before QApplication::exec would start a new one.
    bool loaded = false;
    QObject::connect(&stopSignals, &ui::StopSignals::stopRequested, &window, [&] {
        const bool saveFirst = loaded && !controller.settling() && !controller.ending();
        if (!saveFirst)
            controller.endWithoutSaving();
        prompter.stop();
        if (saveFirst)
            window.close();
        QCoreApplication::exit(0);
    });

    // The load sequence's boxes and file dialog come before the window.
    controller.load();
    if (controller.ending() || stopSignals.requested())
        return 0;
    loaded = true;

    // The hit log opens once the load sequence is through, so its one message, if any, comes after the
    // welcome and the file dialog.
    activity::Recording recording(controller, prompter, settings);
    recording.start(activity::ActivityLog::defaultPath());
    window.setActivity(&recording);

    std::unique_ptr<ui::TickReport> report;
    if (ui::TickReport::wanted()) {
        report = std::make_unique<ui::TickReport>(started, link.simulated, nullptr);
        QObject::connect(&window.cycleTimer(), &ui::CycleTimer::timeout, report.get(),
                         &ui::TickReport::ticked);
    }
    // Remote control, when asked for, once the load sequence is over: clients meet a tuned radio.
    ui::RemoteStart remote = ui::RemoteStart::start(session, line.remote, settings);
    if (remote.server) {
        window.showRemote(*remote.server);
        if (!remote.exposure.empty())
            std::fprintf(stderr, "qlm: remote control on %s: %s\n", remote.where.c_str(), remote.exposure.c_str());
    }
    if (!remote.problem.empty())
        QMessageBox::warning(nullptr, QStringLiteral("QLM"), QString::fromStdString(remote.problem));
    // A stop during a box above has already saved and closed: QApplication::exec would start a new loop.
    if (stopSignals.requested())
        return 0;
    session.refresh();
    window.show();
    window.showBoardAfterFirstTick();
    window.startCycle();
    // The cycle's ticks never wake the dispatcher; this does, so the window manager's close request and
    // every other X event is handled within milliseconds even while the window idles.
    ui::DispatcherPulse pulse;
    QObject::connect(&window.cycleTimer(), &ui::CycleTimer::timeout, &pulse, &ui::DispatcherPulse::beat);
    pulse.start();
    return QApplication::exec();
}
