#pragma once

#include "audio/AudioSource.h"

struct pa_simple;

namespace qlm::audio {

// An input of the desktop's sound server (PulseAudio, or PipeWire's PulseAudio service), as a record stream
// that the server resamples and mixes down to what open() asks for.
class PulseSource final : public AudioSource {
public:
    PulseSource() = default;
    ~PulseSource() override;
    PulseSource(const PulseSource&) = delete;
    PulseSource& operator=(const PulseSource&) = delete;

    bool open(const std::string& input, int rate, std::string& error) override;
    bool read(std::int16_t* samples, std::size_t count, std::string& error) override;
    void close() override;

private:
    pa_simple* stream_ = nullptr;
};

} // namespace qlm::audio
