/*
 * Writes one clip through a libsndfile handle opened on the caller's descriptor: open() sets up
 * mono 16-bit FLAC, write() appends, close() syncs and closes, and fail() keeps the reason. After
 * open() succeeds the descriptor is closed with the handle.
 */
#include "audio/ClipFile.h"

#include <sndfile.h>
#include <unistd.h>

namespace qlm::audio {

ClipFile::~ClipFile() { close(); }

bool ClipFile::fail(const char* doing) {
    error_ = std::string(doing) + ": " + sf_strerror(file_);
    return false;
}

bool ClipFile::open(int fd, int rate, std::string& error) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    file_ = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (!file_) {
        // With a null handle sf_strerror gives the error of the last failed open.
        error = std::string("cannot start the clip: ") + sf_strerror(nullptr);
        ::close(fd);
        return false;
    }
    error_.clear();
    return true;
}

bool ClipFile::write(const std::int16_t* samples, std::size_t count) {
    if (!file_)
        return false;
    const sf_count_t written = sf_write_short(file_, samples, static_cast<sf_count_t>(count));
    if (written != static_cast<sf_count_t>(count) || sf_error(file_) != SF_ERR_NO_ERROR)
        return fail("cannot write the clip");
    return true;
}

bool ClipFile::close() {
    if (!file_)
        return true;
    // The encoder's last frame and the header's length go out here: a failure shows in the error state.
    sf_write_sync(file_);
    // fail() records the reason and the comma gives false.
    const bool ok = sf_error(file_) == SF_ERR_NO_ERROR || (fail("cannot finish the clip"), false);
    const bool closed = sf_close(file_) == 0;
    file_ = nullptr;
    // A close that fails after a clean sync still leaves a reason.
    if (ok && !closed)
        error_ = "cannot finish the clip";
    return ok && closed;
}

} // namespace qlm::audio
