/*
 * Answers one client line by line: feed hands bytes to the line reader, parseRigLine fills line_,
 * and answer resolves the command and answers it. Reads are answered at once from the desk's
 * snapshot. A command that acts becomes a job posted to the desk, and feed takes no bytes until
 * collect appends the tick's answer, so answers keep the order of their lines.
 */
#include "remote/RigConnection.h"

#include "remote/RigAnswers.h"
#include "remote/RigCommand.h"
#include "remote/RigDesk.h"
#include "remote/RigKey.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qlm::remote {

namespace {

// Writes "RPRT n" and a newline, whatever form the line asked for; it answers quit, unknown
// commands, overlong lines and the login.
void report(int code, std::string& out) { out += "RPRT " + std::to_string(code) + "\n"; }

// What a client may ask before it logs in: what Hamlib's client asks as it opens, and the login itself.
bool answersBeforeLogin(std::string_view name) {
    static constexpr std::array kNames{"chk_vfo", "dump_state", "password"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

} // namespace

// With no stored key, loggedIn_ starts true and no login is asked. Both clocks start at
// construction, so the login and idle limits count from here.
RigConnection::RigConnection(RigDesk& desk, std::string storedKey, std::int64_t nowMs)
    : desk_(desk), storedKey_(std::move(storedKey)), loggedIn_(storedKey_.empty()), openedMs_(nowMs),
      lastBytesMs_(nowMs) {}

RigConnection::~RigConnection() = default;

// The acquire load pairs with the release store in RigDesk::carryOut, so a job seen as done has
// its answer fully written.
bool RigConnection::waiting() const { return job_ && !job_->done.load(std::memory_order_acquire); }

bool RigConnection::collect(std::string& out) {
    if (!job_ || !job_->done.load(std::memory_order_acquire))
        return false;
    out += job_->answer;
    job_.reset();
    return true;
}

// Example: offered "f\nF 27405000\n", it answers "f" and returns 2, and the caller offers the rest
// again.
std::size_t RigConnection::feed(std::string_view bytes, std::string& out, std::int64_t nowMs) {
    const std::size_t offered = bytes.size();
    if (closing_)
        return offered;
    // Lines that waited behind a command count as sent when it is answered.
    if (collect(out) && lineStartedMs_ >= 0)
        lineStartedMs_ = nowMs;
    if (job_)
        return 0;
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
            // A request ends the loop, so each call answers at most one line and a posted job
            // holds back the lines after it; blank and comment lines do not stop it.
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
    // The login deadline holds even while a job waits. With kLoginMs 30000 the reason reads "no
    // login within 30 s".
    if (!loggedIn_ && nowMs - openedMs_ >= kLoginMs)
        return "no login within " + std::to_string(kLoginMs / 1000) + " s";
    if (job_)
        return {}; // the client waits for us, not we for it
    if (nowMs - lastBytesMs_ >= kIdleMs)
        return "nothing sent for " + std::to_string(kIdleMs / 1000) + " s";
    if (lineStartedMs_ >= 0 && nowMs - lineStartedMs_ >= kLineMs)
        return "no complete line for " + std::to_string(kLineMs / 1000) + " s";
    return {};
}

std::string RigConnection::takeNote() { return std::exchange(note_, {}); }

void RigConnection::answer(std::string& out) {
    const std::string& name = line_.command;
    // Only the short forms quit; "\q" is looked up as a long name like any other.
    if (!line_.longForm && (name == "q" || name == "Q")) {
        report(kRigOk, out);
        closing_ = true;
        return;
    }
    // A short form of more than one character, which parseRigLine keeps as one token, finds no
    // command.
    const RigCommand* command = line_.longForm     ? findLong(name)
                                : name.size() == 1 ? findShort(name[0])
                                                   : nullptr;
    if (!command) {
        report(kRigProtocol, out);
        return;
    }
    const std::string_view commandName = command->name;
    if (commandName == "password") {
        logIn(out);
        return;
    }
    if (!loggedIn_ && !answersBeforeLogin(commandName)) {
        RigReply none;
        writeAnswer(*command, line_, kRigSecurity, none, out);
        return;
    }
    // In VFO mode a command that aims at a VFO names it first.
    if (vfoMode_ && aimsAtVfo(*command)) {
        // The VFO argument is checked and then dropped, so everything below sees the arguments as
        // they are outside VFO mode.
        if (line_.args.empty() || !isVfoName(line_.args.front())) {
            RigReply none;
            writeAnswer(*command, line_, kRigInvalid, none, out);
            return;
        }
        line_.args.erase(line_.args.begin());
    }
    RigReply reply;
    // Only this connection's mode changes, so it is answered here. A missing or other argument
    // leaves the mode as it was and answers -1.
    if (commandName == "set_vfo_opt") {
        const std::string& option = line_.args.empty() ? std::string() : line_.args.front();
        const bool valid = option == "0" || option == "1";
        if (valid)
            vfoMode_ = option == "1";
        writeAnswer(*command, line_, valid ? kRigOk : kRigInvalid, reply, out);
        return;
    }
    if (actsOnRig(*command)) {
        job_ = std::make_shared<RigJob>(*command, line_);
        desk_.post(job_);
        return;
    }
    // The shared pointer keeps this snapshot alive for the read, even if the tick publishes a new
    // one meanwhile.
    const int code = readRig(*desk_.snapshot(), vfoMode_, *command, line_.args, reply);
    writeAnswer(*command, line_, code, reply, out);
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
    // Every wrong or missing key counts, and the fifth sets closing_. The note then reads "wrong
    // password (5 of 5): closed".
    ++failures_;
    note_ = "wrong password (" + std::to_string(failures_) + " of " + std::to_string(kMaxFailures) + ")";
    if (failures_ >= kMaxFailures) {
        note_ += ": closed";
        closing_ = true;
    }
    report(kRigInvalid, out);
}

} // namespace qlm::remote
