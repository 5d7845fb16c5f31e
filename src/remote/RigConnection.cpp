#include "remote/RigConnection.h"

#include "remote/RigAnswers.h"
#include "remote/RigCommand.h"

namespace qlm::remote {

namespace {

void report(int code, std::string& out) { out += "RPRT " + std::to_string(code) + "\n"; }

} // namespace

std::size_t RigConnection::feed(std::string_view bytes, std::string& out) {
    const std::size_t offered = bytes.size();
    if (closing_)
        return offered;
    while (!bytes.empty()) {
        const auto result = reader_.take(bytes);
        if (result == LineReader::Result::TooLong) {
            report(kRigProtocol, out);
            break;
        }
        if (result == LineReader::Result::Line && parseRigLine(reader_.line(), line_) == LineKind::Request) {
            answer(out);
            break;
        }
    }
    return offered - bytes.size();
}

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
    answerCommand(*command, out);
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
