// The remote-control line parser against any bytes: split the input into chunks as a socket might,
// cut it into lines under the cap, parse each and look its command up; then the same stream as one
// client's conversation, answered from a snapshot, with a login set; and each argument as an address
// and as an ALLOW list.
#include "remote/AllowList.h"
#include "remote/LineReader.h"
#include "remote/RigAnswers.h"
#include "remote/RigCommand.h"
#include "remote/RigConnection.h"
#include "remote/RigDesk.h"
#include "remote/RigFrequency.h"
#include "remote/RigLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace qlm::remote;

// A stored key that reads (so the login's paths run) and that no key matches cheaply: one round.
constexpr const char* kStoredKey =
    "pbkdf2-sha256$1$00$0000000000000000000000000000000000000000000000000000000000000000";

void converse(std::string_view stream, std::size_t chunk, bool login) {
    RigDesk desk;
    auto connection = std::make_unique<RigConnection>(desk, login ? kStoredKey : "");
    std::string out;
    std::int64_t now = 0;
    while (!stream.empty()) {
        std::string_view bytes = stream.substr(0, chunk);
        stream.remove_prefix(bytes.size());
        while (!bytes.empty() && !connection->closing()) {
            const std::size_t taken = connection->feed(bytes, out, now += 7);
            if (taken > bytes.size())
                std::abort();
            bytes.remove_prefix(taken);
            // No tick here: a command that waits for one ends the conversation and the next one starts.
            if (connection->waiting())
                connection = std::make_unique<RigConnection>(desk, login ? kStoredKey : "");
        }
        (void)connection->expired(now);
        (void)connection->takeNote();
        if (out.size() > 1 << 20)
            out.clear();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kCap = 64; // small, so that overlong lines happen often
    if (size == 0)
        return 0;
    // The first byte chooses the chunk size and whether a login is set, the rest is the stream.
    const std::size_t chunk = 1 + data[0] % 32;
    const bool login = (data[0] & 0x80) != 0;
    std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    converse(stream, chunk, login);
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
            if (command) {
                (void)aimsAtVfo(*command);
                (void)actsOnRig(*command);
            }
            for (const auto& arg : line.args) {
                if (arg.empty())
                    std::abort();
                (void)hertzTag(arg);
                (void)tagHertz(arg);
                (void)isVfoName(arg);
                (void)isLoopback(arg);
                std::string problem;
                if (const auto allow = AllowList::parse(arg, problem)) {
                    (void)allow->admits(arg);
                    (void)allow->beyondLoopback();
                    // What a list says of itself reads back as the same list.
                    const auto again = AllowList::parse(allow->text(), problem);
                    if (!again || again->text() != allow->text())
                        std::abort();
                }
            }
        }
    }
    return 0;
}
