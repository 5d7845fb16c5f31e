#pragma once

#include <QObject>

class QSocketNotifier;

namespace qlm::ui {

// SIGTERM, SIGINT and SIGHUP, turned into a Qt signal on the event thread, so that a session or service
// manager stopping the program closes the main window as its close box would and [CONFIG] is written.
// The handler only writes a byte to a pipe: the one thing a signal handler may safely do.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Whether a stop signal has come, whoever was connected at the time.
    bool requested() const { return requested_; }

signals:
    void stopRequested();

private:
    QSocketNotifier* notifier_ = nullptr;
    bool requested_ = false;
};

} // namespace qlm::ui
