/*
 * Ties the clip recorder to the activity log and the operator. Hit marks go straight to the
 * recorder; its reports are drained only through deliver, switchOff or shutDown, and
 * deliverWaiting turns each into a log update, a callback or a message. Settings are read afresh
 * from the settings file at each switchOn and input call.
 */
#include "activity/HitClips.h"

#include "activity/ActivityLog.h"
#include "activity/AudioSettings.h"
#include "audio/PulseSource.h"
#include "core/Prompter.h"

namespace qlm::activity {

namespace {
constexpr const char* kTitle = "QLM - Recording";

std::unique_ptr<audio::AudioSource> orSoundServer(std::unique_ptr<audio::AudioSource> source) {
    return source ? std::move(source) : std::make_unique<audio::PulseSource>();
}
} // namespace

// store_ is declared before recorder_, so it is already built when the recorder is given it.
HitClips::HitClips(ActivityLog& log, Prompter& prompter, SettingsFile& settings,
                   std::unique_ptr<audio::AudioSource> source)
    : log_(log), prompter_(prompter), settings_(settings), store_(audio::ClipStore::defaultRoot()),
      recorder_(store_, orSoundServer(std::move(source))) {}

HitClips::~HitClips() { recorder_.stop(); }

// The recorder is stopped first so that no clip is being written into the store while it is
// replaced.
void HitClips::setFolder(const std::filesystem::path& root) {
    recorder_.stop();
    store_ = audio::ClipStore(root);
}

std::string HitClips::input() const { return AudioSettings::read(settings_).clips.input; }

void HitClips::switchOn() {
    // Clearing the flag lets a new recording session report its first write failure again.
    toldWriteFailure_ = false;
    recorder_.start(AudioSettings::read(settings_).clips);
}

void HitClips::switchOff() {
    // Stopping before draining means the reports of the clip that was under way reach the log too.
    recorder_.stop();
    deliverWaiting();
}

void HitClips::shutDown() { switchOff(); }

void HitClips::deliverWaiting() {
    for (auto& event : recorder_.takeEvents()) {
        switch (event.kind) {
        case audio::ClipEvent::Kind::Finished:
            // A rowid of 0 marks a hit that was never written, so its clip is not named anywhere;
            // onClip fires only when the row was updated.
            if (event.rowid > 0 && log_.setClip(event.rowid, event.path.string()) && onClip)
                onClip(event.rowid, event.path.string());
            break;
        case audio::ClipEvent::Kind::Deleted:
            // The row is cleared whatever dropClip returns, and listeners are told the clip is
            // gone even if no row named it.
            log_.dropClip(event.path.string());
            if (onClipGone)
                onClipGone(event.path.string());
            break;
        case audio::ClipEvent::Kind::WriteFailed:
            // Only the first write failure after switchOn is shown; later ones are swallowed.
            if (toldWriteFailure_)
                break;
            toldWriteFailure_ = true;
            prompter_.message(
                "A clip of the receiver's audio could not be written, so it ends there: " + event.text +
                    ".\n\nRecording tries again with the next hit, without saying so again. "
                    "Tuning, scanning and the activity log go on.",
                Buttons::Ok, kTitle);
            break;
        case audio::ClipEvent::Kind::InputLost:
            // A lost input ends the whole session, unlike a write failure, and onStopped lets the
            // view show recording as off.
            recorder_.stop();
            prompter_.message("Recording audio is off: " + event.text +
                                  ".\n\nTuning, scanning and the activity log go on.",
                              Buttons::Ok, kTitle);
            if (onStopped)
                onStopped();
            break;
        }
    }
}

} // namespace qlm::activity
