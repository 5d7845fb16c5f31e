/*
 * One mutex guards the snapshot pointer and the job queue. carryOut swaps the queue into working_
 * under the lock and runs the jobs outside it, so connections can post while the controller acts.
 * Each answer is written before done is released, and publish follows so the next read sees what
 * the jobs did.
 */
#include "remote/RigDesk.h"

#include "remote/RigAnswers.h"

namespace qlm::remote {

std::shared_ptr<const RigSnapshot> RigDesk::snapshot() const {
    const std::lock_guard lock(mutex_);
    return snapshot_;
}

bool RigDesk::hasJobs() const {
    const std::lock_guard lock(mutex_);
    return !jobs_.empty();
}

void RigDesk::post(std::shared_ptr<RigJob> job) {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
}

std::size_t RigDesk::carryOut(Controller& controller) {
    {
        const std::lock_guard lock(mutex_);
        if (jobs_.empty())
            return 0;
        // working_ is empty here, because it is cleared at the end of every call.
        working_.swap(jobs_);
    }
    for (const auto& job : working_) {
        RigReply reply;
        const int code = actOnRig(controller, job->command, job->line.args, reply);
        writeAnswer(job->command, job->line, code, reply, job->answer);
        job->done.store(true, std::memory_order_release);
    }
    const std::size_t count = working_.size();
    working_.clear();
    publish(controller);
    return count;
}

void RigDesk::publish(const Controller& controller) {
    // Only this thread replaces the snapshot, so it compares without the lock: an idle tick takes none.
    const RigSnapshot now = RigSnapshot::of(controller);
    if (*snapshot_ == now)
        return;
    auto changed = std::make_shared<const RigSnapshot>(now);
    const std::lock_guard lock(mutex_);
    snapshot_ = std::move(changed);
}

} // namespace qlm::remote
