/*
 * Opens the clip and a PulseAudio playback stream on the caller's thread, then hands both to a
 * worker that reads 50 ms blocks, writes them and stores frames played and stream latency in
 * atomics for positionMs(). play() always stops the clip before it, so at most one worker exists.
 * The worker frees the stream and the file when it ends.
 */
#include "audio/ClipPlayer.h"

#include <pulse/error.h>
#include <pulse/simple.h>
#include <sndfile.h>

#include <algorithm>
#include <vector>

namespace qlm::audio {

ClipPlayer::~ClipPlayer() { stop(); }

bool ClipPlayer::play(const std::filesystem::path& clip, std::string& error) {
    stop();
    SF_INFO info{};
    SNDFILE* file = sf_open(clip.c_str(), SFM_READ, &info);
    if (!file) {
        error = "Cannot read the clip " + clip.string() + ": " + sf_strerror(nullptr);
        return false;
    }
    // The stream takes the file's own rate and channel count; samples are read as 16-bit.
    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(info.samplerate),
                              static_cast<std::uint8_t>(info.channels)};
    int code = 0;
    pa_simple* stream =
        pa_simple_new(nullptr, "QLM", PA_STREAM_PLAYBACK, nullptr, "Clip", &spec, nullptr, nullptr, &code);
    if (!stream) {
        sf_close(file);
        error = std::string("Cannot play through the sound server: ") + pa_strerror(code);
        return false;
    }
    // A rate of at least 1 keeps the divisions from zero; 48000 frames at 16000 Hz give 3000 ms.
    rate_ = std::max(1, info.samplerate);
    lengthMs_ = info.frames * 1000 / rate_;
    playedFrames_.store(0);
    latencyUs_.store(0);
    playing_.store(true, std::memory_order_release);
    thread_ = std::thread(&ClipPlayer::run, this, file, stream);
    return true;
}

void ClipPlayer::run(void* fileHandle, void* streamHandle) {
    auto* file = static_cast<SNDFILE*>(fileHandle);
    auto* stream = static_cast<pa_simple*>(streamHandle);
    SF_INFO info{};
    sf_command(file, SFC_GET_CURRENT_SF_INFO, &info, sizeof info);
    const int channels = std::max(1, info.channels);
    // 16000 Hz stereo gives 800 frames, 1600 samples.
    std::vector<std::int16_t> block(static_cast<std::size_t>(rate_ / 20 * channels)); // 50 ms
    int code = 0;
    bool ok = true;
    while (ok && !stopping_.load(std::memory_order_acquire)) {
        const sf_count_t frames =
            sf_readf_short(file, block.data(), static_cast<sf_count_t>(block.size() / channels));
        if (frames <= 0)
            break;
        // Bytes are frames times channels times two.
        ok = pa_simple_write(stream, block.data(), static_cast<std::size_t>(frames * channels) * 2, &code) >=
             0;
        playedFrames_.fetch_add(frames, std::memory_order_relaxed);
        const pa_usec_t latency = pa_simple_get_latency(stream, &code);
        // A failed latency query counts as zero.
        latencyUs_.store(static_cast<std::int64_t>(latency == static_cast<pa_usec_t>(-1) ? 0 : latency));
    }
    // A stop throws away queued audio; a clip that reached its end waits until it has played out;
    // a write error does neither.
    if (stopping_.load(std::memory_order_acquire))
        pa_simple_flush(stream, &code);
    else if (ok)
        pa_simple_drain(stream, &code);
    latencyUs_.store(0);
    pa_simple_free(stream);
    sf_close(file);
    playing_.store(false, std::memory_order_release);
}

void ClipPlayer::stop() {
    if (!thread_.joinable())
        return;
    stopping_.store(true, std::memory_order_release);
    thread_.join();
    // Cleared so the next play()'s worker does not stop at once.
    stopping_.store(false, std::memory_order_release);
    playing_.store(false, std::memory_order_release);
}

std::int64_t ClipPlayer::positionMs() const {
    // Frames written minus what still waits in the stream: 32000 frames at 16000 Hz is 2000 ms,
    // less 250000 µs of latency gives 1750, kept within 0 and the length.
    const std::int64_t written = playedFrames_.load(std::memory_order_relaxed) * 1000 / rate_;
    return std::clamp<std::int64_t>(written - latencyUs_.load() / 1000, 0, lengthMs_);
}

} // namespace qlm::audio
