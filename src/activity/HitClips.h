#pragma once

#include "activity/HitRecorder.h"
#include "audio/AudioSource.h"
#include "audio/ClipRecorder.h"
#include "audio/ClipStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace qlm {
class Prompter;
class SettingsFile;
} // namespace qlm

namespace qlm::activity {

class ActivityLog;

// An audio clip per hit: the clip recorder fed by the hit recorder's marks, and its reports brought into
// the log (a finished clip named in its hit's row, a clip the cap deleted taken out of it) and to the
// operator (an input that is missing or went away switches recording off; a clip that could not be
// written is said once). Scanning and the log never wait for it.
class HitClips final : public HitMarks {
public:
    // source: where the audio comes from; nullptr: the sound server.
    HitClips(ActivityLog& log, Prompter& prompter, SettingsFile& settings,
             std::unique_ptr<audio::AudioSource> source = nullptr);
    ~HitClips() override;
    HitClips(const HitClips&) = delete;
    HitClips& operator=(const HitClips&) = delete;

    // Where the clips go, before switching on.
    void setFolder(const std::filesystem::path& root);
    // Starts recording with the settings file's [RECORDING] section (the input, pre-roll, hang, cap).
    void switchOn();
    void switchOff();
    bool on() const { return recorder_.running(); }
    // The input asked for, and whether the last start gave up on it.
    std::string input() const;

    void hitBegan(const Hit& hit) noexcept override { recorder_.hitBegan(hit.startMs, hit.tag); }
    void hitEnded(const Hit& hit, std::int64_t rowid) noexcept override {
        recorder_.hitEnded(hit.startMs, hit.endMs, rowid);
    }

    // Takes the recorder's reports, if any; with none it costs one atomic read.
    void deliver() {
        if (recorder_.eventsWaiting())
            deliverWaiting();
    }
    // Ends recording, a clip under way with what it has, and takes the last reports.
    void shutDown();

    // A hit's row named its clip (rowid, path).
    std::function<void(std::int64_t, const std::string&)> onClip;
    // The cap deleted this clip; the row that named it no longer does.
    std::function<void(const std::string&)> onClipGone;
    // Recording went off by itself (the input is missing or went away).
    std::function<void()> onStopped;

    audio::ClipStore& store() { return store_; }
    audio::ClipRecorder& recorder() { return recorder_; }

private:
    void deliverWaiting();

    ActivityLog& log_;
    Prompter& prompter_;
    SettingsFile& settings_;
    audio::ClipStore store_;
    audio::ClipRecorder recorder_;
    bool toldWriteFailure_ = false;
};

} // namespace qlm::activity
