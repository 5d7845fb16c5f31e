#pragma once

#include "remote/RigLine.h"
#include "remote/RigSnapshot.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qlm {
class Controller;
}

namespace qlm::remote {

struct RigCommand;

// A command that acts on the radio (or reads the table), left for the main cycle's next tick.
struct RigJob {
    RigJob(const RigCommand& c, RigLine l) : command(c), line(std::move(l)) {}

    const RigCommand& command;
    RigLine line;       // its arguments without the VFO that VFO mode puts first
    std::string answer; // written by the tick
    std::atomic<bool> done{false};
};

// Where remote control meets the behaviour. The behaviour's thread publishes a snapshot after each tick and
// carries out the jobs the connections left before the next one; the connections, on the sockets' thread,
// read the snapshot and leave jobs. Nothing else is shared between the two threads.
class RigDesk {
public:
    // --- Any thread ---
    std::shared_ptr<const RigSnapshot> snapshot() const;
    void post(std::shared_ptr<RigJob> job);

    // --- The behaviour's thread ---
    bool hasJobs() const;
    // Carries out the jobs left so far, in the order they came, and answers them; returns how many.
    std::size_t carryOut(Controller& controller);
    // Publishes what the controller shows now when it differs from the last snapshot.
    void publish(const Controller& controller);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const RigSnapshot> snapshot_ = std::make_shared<RigSnapshot>();
    std::vector<std::shared_ptr<RigJob>> jobs_;
    std::vector<std::shared_ptr<RigJob>> working_; // the behaviour's thread only
};

} // namespace qlm::remote
