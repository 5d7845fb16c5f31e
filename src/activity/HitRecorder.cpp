/*
 * Turns a stream of signal samples into hits. follow runs a three-phase machine (Idle, On,
 * Holding): a hit ends when another code is tuned or when the signal stays away longer than the
 * hold-off. Each finished hit goes to the sink, and the optional marks are told of every start and
 * end so clips can follow. A failed write turns recording off for good in this object.
 */
#include "activity/HitRecorder.h"

#include "core/Prompter.h"

#include <chrono>

namespace qlm::activity {

std::int64_t SystemWallClock::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

HitRecorder::HitRecorder(TunedSource& tuned, WallClock& clock, HitSink& sink, Prompter& prompter,
                         std::int64_t holdOffMs)
    : tuned_(tuned), clock_(clock), sink_(sink), prompter_(prompter),
      holdOffMs_(holdOffMs < 0 ? 0 : holdOffMs) {}

void HitRecorder::follow(bool signal) {
    if (!recording_)
        return;
    const std::int64_t now = clock_.nowMs();
    if (phase_ == Phase::Idle) {
        begin(now);
        return;
    }
    const bool sameCode = tuned_.code() == hit_.code;
    if (phase_ == Phase::On) {
        // The old hit ends at this sample's time, and a new one begins on the new code only if it
        // has signal now.
        if (!sameCode) { // another code tuned: this hit ends here, whatever the new code brings
            finish(now);
            if (signal)
                begin(now);
            return;
        }
        if (signal) {
            hit_.endMs = now;
            return;
        }
        // The drop time is kept so that, if the signal does not come back, the hit ends where it
        // actually fell silent.
        phase_ = Phase::Holding;
        droppedMs_ = now;
        return;
    }
    // Holding: the signal went on the hit's code a moment ago.
    if (signal && sameCode && now - droppedMs_ <= holdOffMs_) {
        phase_ = Phase::On;
        hit_.endMs = now;
        return;
    }
    // When none of these hold (no signal, same code, still within the hold-off), the hit stays in
    // Holding.
    if (signal || !sameCode || now - droppedMs_ > holdOffMs_) {
        finish(droppedMs_);
        if (signal)
            begin(now);
    }
}

void HitRecorder::begin(std::int64_t now) {
    // Assigning into the kept strings reuses their storage once they have grown.
    hit_.startMs = now;
    hit_.endMs = now;
    hit_.code = tuned_.code();
    // describe fills the rest of the hit's labels from what is tuned right now.
    tuned_.describe(hit_);
    phase_ = Phase::On;
    if (marks_)
        marks_->hitBegan(hit_);
}

void HitRecorder::finish(std::int64_t endMs) {
    // The phase goes to Idle before writing, so a failed write cannot leave a hit half-open.
    phase_ = Phase::Idle;
    // An end before the start is clamped, giving a zero-length hit.
    hit_.endMs = endMs < hit_.startMs ? hit_.startMs : endMs;
    const bool written = sink_.write(hit_);
    if (marks_)
        marks_->hitEnded(hit_, written ? sink_.lastRowid() : 0);
    if (!written) {
        recording_ = false;
        prompter_.message("The activity log could not be written, so recording is off until QLM starts "
                          "again. Tuning and scanning go on.\n\n" +
                          sink_.error());
        return;
    }
    if (onWritten)
        onWritten(hit_);
}

void HitRecorder::shutDown() {
    if (!recording_ || phase_ == Phase::Idle)
        return;
    // A holding hit ends when the signal dropped, not at shutdown time.
    finish(phase_ == Phase::Holding ? droppedMs_ : clock_.nowMs());
}

void HitRecorder::switchOff() {
    // The marks hear of the end with rowid 0 and the open hit is dropped without being written to
    // the sink.
    if (marks_ && phase_ != Phase::Idle)
        marks_->hitEnded(hit_, 0);
    recording_ = false;
    phase_ = Phase::Idle;
}

} // namespace qlm::activity
