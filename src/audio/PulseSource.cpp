/*
 * Opens a mono 16-bit record stream on the sound server through the blocking simple API, and reads
 * fixed counts of samples from it.
 */
#include "audio/PulseSource.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace qlm::audio {

namespace {
constexpr int kBlockMs = 20; // how often the server hands over what it captured
}

PulseSource::~PulseSource() { close(); }

bool PulseSource::open(const std::string& input, int rate, std::string& error) {
    // Any earlier stream is freed first, so open can be called again.
    close();
    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(rate), 1};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    // fragsize is in bytes: at 48000 Hz, 48 * 20 * 2 = 1920 bytes, or 960 samples; the integer
    // division makes 44100 Hz give 1760 bytes, a little under 20 ms.
    attr.fragsize = static_cast<std::uint32_t>(rate / 1000 * kBlockMs * 2);
    int code = 0;
    stream_ = pa_simple_new(nullptr, "QLM", PA_STREAM_RECORD, input.empty() ? nullptr : input.c_str(),
                            "Receiver audio", &spec, nullptr, &attr, &code);
    if (!stream_) {
        error = "the sound server has no input " +
                (input.empty() ? std::string("(the default input)") : "\"" + input + "\"") + ": " +
                pa_strerror(code);
        return false;
    }
    return true;
}

bool PulseSource::read(std::int16_t* samples, std::size_t count, std::string& error) {
    int code = 0;
    // pa_simple_read blocks until count samples have arrived.
    if (!stream_ || pa_simple_read(stream_, samples, count * sizeof(std::int16_t), &code) < 0) {
        error = std::string("the sound input stopped: ") + pa_strerror(code);
        return false;
    }
    return true;
}

void PulseSource::close() {
    if (stream_)
        pa_simple_free(stream_);
    stream_ = nullptr;
}

} // namespace qlm::audio
