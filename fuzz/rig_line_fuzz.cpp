// The remote-control line parser against any bytes: split the input into chunks as a socket might,
// cut it into lines under the cap, parse each and look its command up.
#include "remote/LineReader.h"
#include "remote/RigCommand.h"
#include "remote/RigFrequency.h"
#include "remote/RigLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qlm::remote;
    constexpr std::size_t kCap = 64; // small, so that overlong lines happen often
    if (size == 0)
        return 0;
    // The first byte chooses the chunk size, the rest is the stream.
    const std::size_t chunk = 1 + data[0] % 32;
    std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    LineReader reader(kCap);
    RigLine line;
    while (!stream.empty()) {
        std::string_view bytes = stream.substr(0, chunk);
        stream.remove_prefix(bytes.size());
        while (!bytes.empty()) {
            const std::size_t before = bytes.size();
            const auto result = reader.take(bytes);
            if (bytes.size() >= before || reader.pending() > kCap)
                std::abort();
            if (result != LineReader::Result::Line)
                continue;
            if (reader.line().size() > kCap || reader.line().find('\n') != std::string_view::npos)
                std::abort();
            if (parseRigLine(reader.line(), line) == LineKind::Nothing)
                continue;
            const RigCommand* command = line.longForm              ? findLong(line.command)
                                        : line.command.size() == 1 ? findShort(line.command[0])
                                                                   : nullptr;
            (void)command;
            for (const auto& arg : line.args) {
                if (arg.empty())
                    std::abort();
                (void)hertzTag(arg);
                (void)tagHertz(arg);
            }
        }
    }
    return 0;
}
