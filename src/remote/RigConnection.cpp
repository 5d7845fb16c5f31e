#include "remote/RigConnection.h"

#include "remote/RigAnswers.h"
#include "remote/RigCommand.h"
#include "remote/RigKey.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qlm::remote {

namespace {

void report(int code, std::string& out) { out += "RPRT " + std::to_string(code) + "\n"; }

// What a client may ask before it logs in: what Hamlib's client asks as it opens, and the login itself.
bool answersBeforeLogin(std::string_view name) {
    static constexpr std::array kNames{"chk_vfo", "dump_state", "password"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

} // namespace

RigConnection::RigConnection(Controller& controller, std::string storedKey, std::int64_t nowMs)
    : controller_(controller), storedKey_(std::move(storedKey)), loggedIn_(storedKey_.empty()), openedMs_(nowMs),
      lastBytesMs_(nowMs) {}

std::size_t RigConnection::feed(std::string_view bytes, std::string& out, std::int64_t nowMs) {
    const std::size_t offered = bytes.size();
    if (closing_)
        return offered;
    if (!bytes.empty())
        lastBytesMs_ = nowMs;
    if (lineStartedMs_ < 0 && !bytes.empty())
        lineStartedMs_ = nowMs;
    while (!bytes.empty()) {
        const auto result = reader_.take(bytes);
        if (result == LineReader::Result::TooLong) {
            report(kRigProtocol, out);
            break;
        }
        if (result == LineReader::Result::Line) {
            // The next line starts with the next byte.
            lineStartedMs_ = bytes.empty() ? -1 : nowMs;
            if (parseRigLine(reader_.line(), line_) == LineKind::Request) {
                answer(out);
                break;
            }
        }
    }
    return offered - bytes.size();
}

std::string RigConnection::expired(std::int64_t nowMs) const {
    if (closing_)
        return {};
    if (!loggedIn_ && nowMs - openedMs_ >= kLoginMs)
        return "no login within " + std::to_string(kLoginMs / 1000) + " s";
    if (nowMs - lastBytesMs_ >= kIdleMs)
        return "nothing sent for " + std::to_string(kIdleMs / 1000) + " s";
    if (lineStartedMs_ >= 0 && nowMs - lineStartedMs_ >= kLineMs)
        return "no complete line for " + std::to_string(kLineMs / 1000) + " s";
    return {};
}

std::string RigConnection::takeNote() { return std::exchange(note_, {}); }

void RigConnection::answer(std::string& out) {
    const std::string& name = line_.command;
    if (!line_.longForm && (name == "q" || name == "Q")) {
        report(kRigOk, out);
        closing_ = true;
        return;
    }
    const RigCommand* command = line_.longForm     ? findLong(name)
                                : name.size() == 1 ? findShort(name[0])
                                                   : nullptr;
    if (!command) {
        report(kRigProtocol, out);
        return;
    }
    if (std::string_view(command->name) == "password") {
        logIn(out);
        return;
    }
    if (!loggedIn_ && !answersBeforeLogin(command->name)) {
        if (line_.extended)
            out += std::string(command->name) + ":" + line_.separator;
        report(kRigSecurity, out);
        return;
    }
    answerCommand(*command, out);
}

void RigConnection::logIn(std::string& out) {
    if (line_.extended) {
        out += "password:";
        if (!line_.args.empty())
            out += ' ' + line_.args[0];
        out += line_.separator;
    }
    if (loggedIn_) {
        report(kRigOk, out);
        return;
    }
    if (!line_.args.empty() && rigkey::matches(storedKey_, line_.args[0])) {
        loggedIn_ = true;
        report(kRigOk, out);
        return;
    }
    ++failures_;
    note_ = "wrong password (" + std::to_string(failures_) + " of " + std::to_string(kMaxFailures) + ")";
    if (failures_ >= kMaxFailures) {
        note_ += ": closed";
        closing_ = true;
    }
    report(kRigInvalid, out);
}

void RigConnection::answerCommand(const RigCommand& command, std::string& out) {
    RigReply reply;
    const int code = answerRig(controller_, command, line_.args, reply);
    const bool extended = line_.extended;
    const char separator = extended ? line_.separator : '\n';
    const bool quiet =
        std::string_view(command.name) == "chk_vfo"; // the one answer with neither head nor report

    if (extended && !quiet) {
        out += command.name;
        out += ':';
        for (std::size_t i = 0; i < line_.args.size() && i < static_cast<std::size_t>(command.inputs); ++i)
            out += ' ' + line_.args[i];
        out += separator;
    }
    if (code != kRigOk) {
        report(code, out);
        return;
    }
    for (const auto& [label, value] : reply.values) {
        if (extended && !label.empty())
            out += label + ": ";
        out += value;
        out += quiet ? '\n' : separator;
    }
    out += reply.lines;
    if (!quiet && (extended || !command.answersValue))
        report(kRigOk, out);
}

} // namespace qlm::remote
