#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qlm::audio {

// Where the receiver's audio comes from: mono 16-bit samples at a rate asked for, read in blocks that
// arrive as fast as the input delivers them.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    // input: the sound server's name for it; empty: the default input. False with the reason in error.
    virtual bool open(const std::string& input, int rate, std::string& error) = 0;
    // Waits for the next `count` samples. False when the input is gone, with the reason in error.
    virtual bool read(std::int16_t* samples, std::size_t count, std::string& error) = 0;
    virtual void close() = 0;
};

} // namespace qlm::audio
