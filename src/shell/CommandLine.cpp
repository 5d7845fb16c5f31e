/*
 * Turns the program's arguments into one CommandLine by walking them left to right against a
 * single constant table of options. Each entry carries its argument counts, its help line and an
 * apply function that writes into the result. Single-dash arguments, and one plain word right
 * after each, are kept for the window toolkit; any other plain word or unknown double-dash name
 * refuses at once. After the walk, rules across options are checked: --append only with
 * --import-table, and --headless not with a channel command. The same table writes the --help
 * text, so parsing and help come from one list.
 */
#include "shell/CommandLine.h"

#include <array>
#include <cstddef>
#include <span>

namespace qlm {
namespace {

// Marks the result refused without stopping the caller; code after it must check action itself, as
// channelJob does.
void refuse(CommandLine& c, std::string problem) {
    c.action = CommandLine::Action::Refuse;
    c.problem = std::move(problem);
}

// One channel command at a time; --append may come before or after its --import-table.
void channelJob(CommandLine& c, std::string_view name, ChannelJob job) {
    // A refusal made earlier in the same option keeps its message. For --export-bank 0, bankNumber
    // runs while the job is built, before this call, so "needs a bank number from 1 to 9, not '0'"
    // stands.
    if (c.action == CommandLine::Action::Refuse)
        return;
    // A second channel command refuses: --export-table a.mdb --import-bank 2 x.csv ends with
    // "--import-bank cannot go with another channel-list option".
    if (c.action == CommandLine::Action::Channels) {
        refuse(c, std::string(name) + " cannot go with another channel-list option");
        return;
    }
    // --append writes c.channels.append straight away, so the flag is carried into the new job;
    // --append --import-table f.csv d.mdb keeps it true.
    job.append = c.channels.append;
    c.channels = std::move(job);
    c.action = CommandLine::Action::Channels;
}

// Only one character from '1' to '9' passes, so "10" and "0" refuse. The 0 returned then lands in
// a job that is never run, because action is Refuse.
int bankNumber(CommandLine& c, std::string_view name, const std::string& text) {
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '9')
        return text[0] - '0';
    refuse(c, std::string(name) + " needs a bank number from 1 to 9, not '" + text + "'");
    return 0;
}

// The parser hands apply between minArgs and maxArgs words, so a[0] always exists when minArgs is
// 1 or more, and a[1] is read only behind a size check when it is optional.
struct Option {
    std::string_view name;
    std::string_view arguments; // as --help shows them; [X] marks an optional one
    std::size_t minArgs;
    std::size_t maxArgs;
    std::string_view help;
    void (*apply)(CommandLine&, std::span<const std::string>);
};

// The order of the entries is the order --help lists them in.
constexpr std::array kOptions{
    Option{"--help", "", 0, 0, "show this help and exit",
           [](CommandLine& c, std::span<const std::string>) { c.action = CommandLine::Action::ShowHelp; }},
    Option{"--version", "", 0, 0, "show the version and exit",
           [](CommandLine& c, std::span<const std::string>) { c.action = CommandLine::Action::ShowVersion; }},
    Option{"--export-table", "DB.mdb [FILE.csv]", 1, 2,
           "write the frequency table of DB.mdb as CSV (ASCII,FREQ,CHANNEL ID,LOCK_OUT) to FILE.csv or to "
           "standard output",
           [](CommandLine& c, std::span<const std::string> a) {
               channelJob(c, "--export-table", {ChannelJob::Kind::ExportTable, a[0], a.size() > 1 ? a[1] : ""});
           }},
    Option{"--import-table", "FILE.csv DB.mdb", 2, 2,
           "replace the records of DB.mdb with the rows of FILE.csv; nothing is written if any row is bad",
           [](CommandLine& c, std::span<const std::string> a) {
               // On the command line the file comes first, but the job's database field takes a[1]
               // and its file field a[0].
               channelJob(c, "--import-table", {ChannelJob::Kind::ImportTable, a[1], a[0]});
           }},
    Option{"--append", "", 0, 0, "with --import-table: add the rows after the records instead",
           [](CommandLine& c, std::span<const std::string>) { c.channels.append = true; }},
    Option{"--export-bank", "N [FILE.csv]", 1, 2,
           "write BANK N (1-9) in CHIRP's CSV format to FILE.csv or to standard output",
           [](CommandLine& c, std::span<const std::string> a) {
               channelJob(c, "--export-bank", {ChannelJob::Kind::ExportBank, "", a.size() > 1 ? a[1] : "",
                                               bankNumber(c, "--export-bank", a[0])});
           }},
    Option{"--import-bank", "N FILE.csv", 2, 2,
           "make BANK N (1-9) the channels of a CHIRP CSV file that match tags of the settings' database",
           [](CommandLine& c, std::span<const std::string> a) {
               channelJob(c, "--import-bank",
                          {ChannelJob::Kind::ImportBank, "", a[1], bankNumber(c, "--import-bank", a[0])});
           }},
    Option{"--remote", "[ADDRESS:]PORT", 1, 1,
           "serve remote control (Hamlib's NET rigctl protocol) on PORT of the loopback interface, or of the "
           "interface with ADDRESS; who may connect and the login: see the README",
           [](CommandLine& c, std::span<const std::string> args) {
               c.remote = ListenAddress::parse(args[0]);
               if (!c.remote) {
                   c.action = CommandLine::Action::Refuse;
                   c.problem = "--remote needs [ADDRESS:]PORT, such as 4532 or 127.0.0.1:4532, not '" + args[0] + "'";
               }
           }},
    Option{"--headless", "", 0, 0,
           "run without a window and without a display, as a service: messages go to standard error; "
           "see the README",
           [](CommandLine& c, std::span<const std::string>) { c.headless = true; }},
    Option{"--set-remote-password", "", 0, 0,
           "read a password for remote control from the terminal (or one line of standard input) and store "
           "a salted hash of it in the settings file; clients must then log in; an empty one removes the login",
           [](CommandLine& c, std::span<const std::string>) { c.action = CommandLine::Action::SetRemotePassword; }},
    Option{"--template", "", 0, 0, "show where the template frequency table QLM4.mdb is found and exit",
           [](CommandLine& c, std::span<const std::string>) { c.action = CommandLine::Action::ShowTemplate; }},
};

// Exact, case-sensitive match, so "--Help" is unknown.
const Option* find(std::string_view name) {
    for (const auto& option : kOptions)
        if (option.name == name)
            return &option;
    return nullptr;
}

// A bare "--" is not an option name; it starts with '-' and so goes to the toolkit.
bool isOptionName(const std::string& arg) { return arg.size() > 2 && arg.starts_with("--"); }

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    auto refuse = [&result](std::string problem) {
        result.action = CommandLine::Action::Refuse;
        result.problem = std::move(problem);
        return result;
    };
    // After "-platform", toolkitValue is true and "offscreen" passes; a plain word resets it, so
    // in "-platform a b" the word b refuses.
    bool toolkitValue = false; // a plain word after a toolkit option is its value (-platform offscreen)
    for (std::size_t i = 0; i < args.size();) {
        const std::string& arg = args[i++];
        if (!isOptionName(arg)) {
            if (!arg.starts_with('-') && !toolkitValue)
                return refuse("unexpected argument '" + arg + "' (see --help)");
            toolkitValue = arg.starts_with('-');
            result.toolkit.push_back(arg);
            continue;
        }
        toolkitValue = false;
        const Option* option = find(arg);
        if (!option)
            return refuse("unknown option '" + arg + "' (see --help)");
        const std::size_t first = i;
        // Collecting stops at maxArgs or at the next option name. Extra words become plain
        // arguments on the next pass: "--export-table d.mdb f.csv extra" refuses with "unexpected
        // argument 'extra'".
        while (i < args.size() && i - first < option->maxArgs && !isOptionName(args[i]))
            ++i;
        // "--import-table f.csv" collects 1 word, fewer than 2, so it refuses with "--import-table
        // needs FILE.csv DB.mdb".
        if (i - first < option->minArgs)
            return refuse(std::string(option->name) + " needs " + std::string(option->arguments));
        // Options after --help still run, and a refusal among them still wins, because it returns
        // before the action is put back to before.
        const CommandLine::Action before = result.action;
        option->apply(result, std::span(args).subspan(first, i - first));
        if (result.action == CommandLine::Action::Refuse)
            return result;
        // --help and --version win over whatever else is asked.
        if (before == CommandLine::Action::ShowHelp || before == CommandLine::Action::ShowVersion)
            result.action = before;
    }
    const bool leaving = result.action == CommandLine::Action::ShowHelp ||
                         result.action == CommandLine::Action::ShowVersion;
    // --help or --version excuses a stray --append, since the program leaves without doing any
    // job.
    if (result.channels.append && !leaving &&
        !(result.action == CommandLine::Action::Channels && result.channels.kind == ChannelJob::Kind::ImportTable))
        return refuse("--append goes with --import-table");
    if (result.headless && result.action == CommandLine::Action::Channels)
        return refuse("--headless cannot go with a channel-list option");
    return result;
}

std::string helpText() {
    std::string text = "Usage: qlm [OPTION]...\n"
                       "Drives a tuner board on a PC parallel port that programs the PLL synthesizer of a 27 MHz CB\n"
                       "transceiver. Without options, QLM opens its window.\n\nOptions:\n";
    for (const auto& option : kOptions) {
        std::string left = "  " + std::string(option.name);
        if (!option.arguments.empty())
            left += " " + std::string(option.arguments);
        // Help text starts at column 34. "  --export-table DB.mdb [FILE.csv]" is exactly 34
        // characters, so its help goes on the next line, indented 34.
        if (left.size() < 34)
            left.resize(34, ' ');
        else
            left += "\n" + std::string(34, ' ');
        text += left + std::string(option.help) + "\n";
    }
    return text;
}

// QLM_VERSION must expand to a string literal, because it is joined to the others at compile time.
std::string versionText() { return "qlm " QLM_VERSION "\n"; }

} // namespace qlm
