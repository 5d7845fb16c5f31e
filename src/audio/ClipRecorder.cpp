/*
 * Runs the recorder's thread. run() opens the input, trims the store to the byte cap, then reads
 * 20 ms blocks; after each read it handles every waiting mark, writes the block into the clip
 * under way and adds it to the pre-roll. A Began mark finishes any clip and starts another, seeded
 * with the pre-roll; an Ended mark with the same start sets the clip's target length, and write()
 * stops there and finishes it. Events go back to the program under eventsLock_. start() and stop()
 * belong to the program's side; the main cycle only calls hitBegan() and hitEnded().
 */
#include "audio/ClipRecorder.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace qlm::audio {

namespace {

std::int64_t steadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// 1000 ms gives 16000 samples; 250 ms gives 4000.
constexpr std::int64_t samplesOf(std::int64_t ms) { return ms * ClipRecorder::kRate / 1000; }

} // namespace

ClipRecorder::ClipRecorder(ClipStore& store, std::unique_ptr<AudioSource> source)
    : store_(store), source_(std::move(source)) {}

ClipRecorder::~ClipRecorder() { stop(); }

void ClipRecorder::start(const ClipSettings& settings) {
    stop();
    // The thread is joined, so marks left from the last run can be dropped here before they open
    // or close clips in this one.
    ClipMark stale;
    while (marks_.pop(stale)) {
    }
    maxBytes_ = settings.maxBytes;
    // Negative settings count as zero.
    hangSamples_ = samplesOf(std::max<std::int64_t>(0, settings.hangMs));
    const auto preRoll = static_cast<std::size_t>(samplesOf(std::max<std::int64_t>(0, settings.preRollMs)));
    preRoll_ = std::make_unique<PreRoll>(preRoll);
    // Built with the same count as the pre-roll, so begin() can copy the pre-roll into it.
    scratch_.assign(preRoll, 0);
    // Set before the thread starts so marks are kept from the first moment; run() clears it when
    // the input fails.
    running_.store(true, std::memory_order_release);
    thread_ = std::thread(&ClipRecorder::run, this, settings);
}

void ClipRecorder::stop() {
    if (!thread_.joinable())
        return;
    stopping_.store(true, std::memory_order_release);
    thread_.join();
    stopping_.store(false, std::memory_order_release);
    running_.store(false, std::memory_order_release);
}

void ClipRecorder::hitBegan(std::int64_t startMs, std::string_view tag) noexcept {
    if (!running_.load(std::memory_order_acquire))
        return;
    ClipMark mark;
    mark.kind = ClipMark::Kind::Began;
    mark.startMs = startMs;
    mark.markedNs = steadyNs();
    // A tag longer than 23 characters is cut, leaving room for the zero; a full ring drops the
    // mark.
    const std::size_t length = std::min(tag.size(), ClipMark::kTagSize - 1);
    std::memcpy(mark.tag.data(), tag.data(), length);
    mark.tag[length] = '\0';
    marks_.push(mark);
}

void ClipRecorder::hitEnded(std::int64_t startMs, std::int64_t endMs, std::int64_t rowid) noexcept {
    if (!running_.load(std::memory_order_acquire))
        return;
    ClipMark mark;
    mark.kind = ClipMark::Kind::Ended;
    mark.startMs = startMs;
    mark.endMs = endMs;
    mark.rowid = rowid;
    mark.markedNs = steadyNs();
    marks_.push(mark);
}

std::vector<ClipEvent> ClipRecorder::takeEvents() {
    std::vector<ClipEvent> taken;
    std::lock_guard lock(eventsLock_);
    taken.swap(events_);
    // Cleared under the lock, so an event posted after the swap sets it again.
    eventsWaiting_.store(false, std::memory_order_release);
    return taken;
}

void ClipRecorder::post(ClipEvent event) {
    std::lock_guard lock(eventsLock_);
    events_.push_back(std::move(event));
    eventsWaiting_.store(true, std::memory_order_release);
}

void ClipRecorder::run(ClipSettings settings) {
    std::string error;
    // The thread ends here but stays joinable; stop() joins it.
    if (!source_->open(settings.input, kRate, error)) {
        post({ClipEvent::Kind::InputLost, 0, {}, error});
        running_.store(false, std::memory_order_release);
        return;
    }
    store_.scan();
    for (auto& gone : store_.keepWithin(maxBytes_))
        post({ClipEvent::Kind::Deleted, 0, std::move(gone), {}});
    std::vector<std::int16_t> block(kBlock);
    ClipMark mark;
    while (!stopping_.load(std::memory_order_acquire)) {
        if (!source_->read(block.data(), block.size(), error)) {
            // Cleared first so the main cycle stops pushing, then the marks already waiting are
            // handled and the clip closes.
            running_.store(false, std::memory_order_release);
            while (marks_.pop(mark))
                take(mark);
            finish();
            post({ClipEvent::Kind::InputLost, 0, {}, error});
            source_->close();
            return;
        }
        // Marks come before the write, so a clip begun now gets the pre-roll up to this block and
        // then this block itself, once.
        while (marks_.pop(mark))
            take(mark);
        write(block.data(), block.size());
        preRoll_->keep(block.data(), block.size());
    }
    // The marks pushed before the stop (the hit the program's end closed) still count.
    while (marks_.pop(mark))
        take(mark);
    finish();
    source_->close();
}

void ClipRecorder::take(const ClipMark& mark) {
    if (mark.kind == ClipMark::Kind::Began) {
        finish(); // a new hit cuts the last one's hang short
        begin(mark);
        return;
    }
    // An Ended mark whose start does not match the clip under way is ignored.
    if (!clip_ || clip_->startMs != mark.startMs)
        return;
    clip_->rowid = mark.rowid;
    // 16000 samples of pre-roll, a 2500 ms hit and a 1000 ms hang give 16000 + 40000 + 16000 =
    // 72000.
    clip_->target =
        clip_->preRoll + samplesOf(std::max<std::int64_t>(0, mark.endMs - mark.startMs)) + hangSamples_;
    // A late Ended mark may find enough already written.
    if (clip_->written >= clip_->target)
        finish();
}

void ClipRecorder::begin(const ClipMark& mark) {
    Clip& clip = clip_.emplace();
    clip.startMs = mark.startMs;
    clip.path = store_.pathFor(mark.startMs, std::string_view(mark.tag.data()));
    std::string error;
    const int fd = store_.create(clip.path, error);
    // A failed clip keeps no path: write() counts its samples but writes nothing, and finish()
    // reports no Finished event.
    if (fd < 0 || !clip.file.open(fd, kRate, error)) {
        if (fd >= 0)
            error = clip.path.string() + ": " + error;
        std::error_code ec;
        if (fd >= 0)
            std::filesystem::remove(clip.path, ec);
        clip.failed = true;
        clip.path.clear();
        post({ClipEvent::Kind::WriteFailed, 0, {}, error});
        return;
    }
    const std::size_t kept = preRoll_->copyTo(scratch_.data());
    clip.preRoll = static_cast<std::int64_t>(kept);
    write(scratch_.data(), kept);
    startLatencyNs_.store(steadyNs() - mark.markedNs, std::memory_order_relaxed);
}

void ClipRecorder::write(const std::int16_t* samples, std::size_t count) {
    if (!clip_)
        return;
    Clip& clip = *clip_;
    std::int64_t n = static_cast<std::int64_t>(count);
    // With target 72000 and 71900 written, a block of 320 writes 100; before the Ended mark the
    // whole block goes.
    if (clip.target >= 0)
        n = std::clamp<std::int64_t>(clip.target - clip.written, 0, n);
    // After a failed write the clip still counts samples up to its target, and finish() reports
    // the file with what it got.
    if (!clip.failed && n > 0 && !clip.file.write(samples, static_cast<std::size_t>(n))) {
        clip.failed = true;
        post({ClipEvent::Kind::WriteFailed, 0, clip.path, clip.path.string() + ": " + clip.file.error()});
        clip.file.close();
    }
    clip.written += n;
    if (clip.target >= 0 && clip.written >= clip.target)
        finish();
}

void ClipRecorder::finish() {
    if (!clip_)
        return;
    Clip& clip = *clip_;
    // A failed close is reported, yet the clip is still added and reported Finished.
    if (clip.file.isOpen() && !clip.file.close())
        post({ClipEvent::Kind::WriteFailed, 0, clip.path, clip.path.string() + ": " + clip.file.error()});
    if (!clip.path.empty()) {
        store_.added(clip.path);
        post({ClipEvent::Kind::Finished, clip.rowid, clip.path, {}});
        // The cap is applied after every clip, and the deleted paths are reported.
        for (auto& gone : store_.keepWithin(maxBytes_))
            post({ClipEvent::Kind::Deleted, 0, std::move(gone), {}});
    }
    clip_.reset();
}

} // namespace qlm::audio
