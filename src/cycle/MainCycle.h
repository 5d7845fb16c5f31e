#pragma once

#include <cstdint>

namespace qlm {

struct ControllerState;
class CycleRequests;
struct FrontPanel;
class FreqTable;
class PortLink;
class Prompter;
class Database;
class Tuner;
class Entry;
class Split;
class Scanner;
class ProgramEnd;

// Told the status of every poll, before the tick acts on it. Called on every tick: it must be cheap.
class StatusWatcher {
public:
    virtual ~StatusWatcher() = default;
    virtual void statusPolled(std::int16_t status) = 0;
};

// One tick of the 1 ms timer: everything that happens without a click.
class MainCycle {
public:
    struct Parts {
        ControllerState& state;
        CycleRequests& requests;
        FrontPanel& panel;
        FreqTable& table;
        PortLink& port;
        Prompter& prompter;
        Database& database;
        Tuner& tuner;
        Entry& entry;
        Split& split;
        Scanner& scanner;
        ProgramEnd& programEnd;
    };

    explicit MainCycle(const Parts& parts) : p_(parts) {}

    // Runs one tick, unless a tick is still in progress: a message box opened inside a tick runs a nested
    // event loop, whose timer events must not start another. Returns false when it did not run.
    bool tick();
    // One watcher of the polled status, or nullptr for none.
    void watch(StatusWatcher* watcher) { watcher_ = watcher; }

private:
    void run();
    void openTableAtStart();
    bool pollAndSwitch(std::int16_t& status); // false: the tick ends
    void takeKeypadEntry();
    void retuneBank();
    void keepLockoutsValid();
    void refreshStatusLine();
    void refreshSourceFields();

    Parts p_;
    StatusWatcher* watcher_ = nullptr;
    bool inTick_ = false;
};

} // namespace qlm
