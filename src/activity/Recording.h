#pragma once

#include "activity/ActivityLog.h"
#include "activity/HitClips.h"
#include "activity/HitRecorder.h"
#include "cycle/MainCycle.h"

#include <filesystem>
#include <memory>

namespace qlm {
class Controller;
class Prompter;
class SettingsFile;
} // namespace qlm

namespace qlm::activity {

// What the controller has tuned, as a hit records it: the code last sent to the board, the display's tag,
// channel and ID, the preset, bank slot or table file that tuned it, and the scanning mode.
class ControllerTuned final : public TunedSource {
public:
    explicit ControllerTuned(const Controller& controller) : c_(controller) {}
    std::int16_t code() const override;
    void describe(Hit& hit) const override;

private:
    const Controller& c_;
};

// The activity log of a running program: the log file and the recorder that the main cycle feeds.
class Recording final : public StatusWatcher {
public:
    // The hold-off is read from the settings file's [ACTIVITY] section, key HOLD_OFF_MS.
    static constexpr const char* kSection = "ACTIVITY";
    static constexpr const char* kHoldOffKey = "HOLD_OFF_MS";

    // audio: where clips take their audio from; nullptr: the sound server.
    Recording(Controller& controller, Prompter& prompter, SettingsFile& settings, WallClock* clock = nullptr,
              std::unique_ptr<audio::AudioSource> audio = nullptr);
    ~Recording() override;
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Opens the log and starts recording; clips too, into the folder "clips" beside the log, when the
    // settings file's [RECORDING] section has them on. A log that cannot be opened is reported once and
    // recording stays off; the program goes on.
    bool start(const std::filesystem::path& path);
    // Writes a hit still under way: the program is ending.
    void shutDown();
    // Asks the operator, then deletes every hit. Returns true when the log was cleared.
    bool clearLog();

    void statusPolled(std::int16_t status) override {
        recorder_.polled(status);
        clips_.deliver();
    }

    // The Activity window's "Record audio": switches clips on or off and keeps the choice, with the input.
    void recordAudio(bool on, const std::string& input);

    ActivityLog& log() { return log_; }
    HitRecorder& recorder() { return recorder_; }
    HitClips& clips() { return clips_; }

private:
    Controller& controller_;
    Prompter& prompter_;
    SettingsFile& settings_;
    SystemWallClock systemClock_;
    ControllerTuned tuned_;
    ActivityLog log_;
    HitClips clips_;
    HitRecorder recorder_;
    bool hooked_ = false;
};

} // namespace qlm::activity
