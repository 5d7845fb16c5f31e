#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace qlm::ui {

// Runs an action at once, or paced: at most once an interval, a request that comes sooner being served
// once when its interval is up.
class Pace : public QObject {
    Q_OBJECT
public:
    Pace(int intervalMs, std::function<void()> action, QObject* parent = nullptr);

    // Runs the action now; the next interval begins.
    void now();
    // Runs the action now if an interval has passed since it last ran, or else once when it has.
    void paced();

private:
    const int intervalMs_;
    const std::function<void()> action_;
    QElapsedTimer since_;
    QTimer due_;
};

} // namespace qlm::ui
