#pragma once

#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace qlm::ui {

// The main cycle's 1 ms timer. Qt rounds each wait for a QTimer up to a whole millisecond, so a 1 ms
// QTimer fires every 1 ms plus the wake-up latency: about 900 times a second on a typical machine. A
// periodic timerfd keeps the kernel's 1 ms schedule instead; expirations missed while the program was
// busy (a tune's scan-time wait, a modal box) come as one, like the window system's timer messages.
// Where no timerfd can be had, a precise QTimer stands in.
class CycleTimer : public QObject {
    Q_OBJECT
public:
    explicit CycleTimer(QObject* parent = nullptr);
    ~CycleTimer() override;
    CycleTimer(const CycleTimer&) = delete;
    CycleTimer& operator=(const CycleTimer&) = delete;

    void start();
    void stop();
    bool isActive() const { return active_; }

signals:
    void timeout();

private:
    void expired();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer fallback_;
    bool active_ = false;
};

} // namespace qlm::ui
