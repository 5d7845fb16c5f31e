/*
 * Runs the program without a window on a QCoreApplication. run builds the prompter, controller and
 * session and loads, then starts the activity recording, an optional tick report and remote
 * control before entering the event loop. Each cycle timeout calls tick, which runs one session
 * tick; when the prompter reports the board missing, the cycle stops and the single-shot retry
 * timer restarts it a second later. stop (from a stop signal) and endNow (from the session's end
 * request) both go through finish, and ended_ makes sure only the first of them does anything.
 */
#include "runtime/Headless.h"

#include "activity/ActivityLog.h"
#include "activity/Recording.h"
#include "core/Clock.h"
#include "runtime/DataFolder.h"
#include "runtime/RemoteStart.h"
#include "runtime/Session.h"
#include "runtime/StopSignals.h"
#include "runtime/TickReport.h"
#include "shell/BoardLink.h"
#include "shell/CommandLine.h"
#include "shell/Controller.h"
#include "shell/ControllerParts.h"
#include "shell/HeadlessPrompter.h"

#include <QCoreApplication>

#include <filesystem>
#include <iostream>
#include <memory>

namespace qlm::ui {

Headless::Headless(Controller& controller, Session& session, HeadlessPrompter& prompter,
                   activity::Recording& recording, QObject* parent)
    : QObject(parent), controller_(controller), session_(session), prompter_(prompter),
      recording_(recording) {
    retry_.setSingleShot(true);
    retry_.setInterval(kBoardRetryMs);
    // The retry timeout restarts the cycle timer itself, so after one pause the normal cadence
    // resumes rather than a single extra tick.
    connect(&retry_, &QTimer::timeout, &cycle_, &CycleTimer::start);
    connect(&cycle_, &CycleTimer::timeout, this, &Headless::tick);
    connect(&session_, &Session::endRequested, this, &Headless::endNow);
}

void Headless::start() { cycle_.start(); }

void Headless::tick() {
    // The session tick comes first: if it requests the end, endRequested reaches endNow directly
    // on this thread and sets ended_ before the checks below.
    session_.tick();
    if (ended_)
        return;
    // A missing board pauses the whole cycle for kBoardRetryMs rather than polling on every tick.
    if (prompter_.takeBoardMissing()) {
        cycle_.stop();
        retry_.start();
        return;
    }
    // While the controller still settles, nothing is reported; after that, each tick tells the
    // prompter that the program runs and the board answered.
    if (!controller_.settling()) {
        prompter_.running();
        prompter_.boardAnswered();
    }
}

void Headless::finish() {
    // Set first, so a later stop, endNow or tick does nothing more.
    ended_ = true;
    cycle_.stop();
    retry_.stop();
    recording_.shutDown();
}

void Headless::stop() {
    if (ended_)
        return;
    finish();
    // On its way in (the first tick has not opened the table) the program writes nothing, as the window
    // does; once running, [CONFIG] is written as at a close.
    if (controller_.settling())
        controller_.endWithoutSaving();
    else if (!controller_.ending())
        controller_.unload();
    // Status 0 for a stop signal, whichever of the paths above was taken.
    QCoreApplication::exit(0);
}

void Headless::endNow() {
    if (ended_)
        return;
    finish();
    // Status 1 when the prompter reports that it gave up, else 0.
    QCoreApplication::exit(prompter_.gaveUp() ? 1 : 0);
}

int Headless::run(int argc, char* argv[], const CommandLine& line, const QElapsedTimer& started,
                  SettingsFile& settings, BoardLink& link) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("qlm"));
    QCoreApplication::setApplicationName(QStringLiteral("qlm"));

    // The first start takes the template from the data folder, as the window's file dialog offers it.
    const auto dataFolder = DataFolder::path();
    DataFolder::provideTemplate(dataFolder, DataFolder::templateSources());
    const auto templateFile = DataFolder::findTemplate({dataFolder / "QLM4.mdb"});
    HeadlessPrompter prompter(std::cerr, templateFile.string());
    if (!link.problem.empty())
        prompter.message(link.problem, Buttons::Ok, kAppTitle);

    SteadyClock clock;
    ControllerParts parts(*link.io, settings, prompter, clock);
    Controller controller(parts);
    Session session(controller);
    // Installed before the load sequence: a stop that comes during it waits in the signals' pipe and ends
    // the program as soon as the event loop runs.
    StopSignals stopSignals;

    controller.load();
    // If loading already ended the program, the event loop never runs and the status comes
    // straight from the prompter.
    if (controller.ending())
        return prompter.gaveUp() ? 1 : 0;

    activity::Recording recording(controller, prompter, settings);
    recording.start(activity::ActivityLog::defaultPath());
    Headless program(controller, session, prompter, recording);
    // Connected only now: a stop that arrived earlier waits in the signals' pipe and is emitted
    // once exec runs, when program exists.
    connect(&stopSignals, &StopSignals::stopRequested, &program, &Headless::stop);

    std::unique_ptr<TickReport> report;
    if (TickReport::wanted()) {
        report = std::make_unique<TickReport>(started, link.simulated, nullptr);
        // The report counts cycle timeouts, so a board-retry pause shows as fewer ticks per
        // second.
        connect(&program.cycleTimer(), &CycleTimer::timeout, report.get(), &TickReport::ticked);
    }
    const RemoteStart remote = RemoteStart::start(session, line.remote, settings);
    if (remote.server)
        prompter.message("Remote control on " + remote.where +
                             (remote.exposure.empty() ? "." : ": " + remote.exposure),
                         Buttons::Ok, kAppTitle);
    if (!remote.problem.empty())
        prompter.message(remote.problem, Buttons::Ok, kAppTitle);
    // Records the panel and table revisions before the first tick, so the first tick signals only
    // what it changes itself.
    session.refresh();
    program.start();
    return QCoreApplication::exec();
}

} // namespace qlm::ui
