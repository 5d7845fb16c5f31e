/*
 * Reads a new remote-control password and stores it in the settings. On a terminal, it turns echo
 * off and asks twice, and any other input gives one line and no confirmation. storePassword does
 * the storing, and the outcome goes to err. It returns 0 on success and 1 on any failure, with
 * nothing changed in that case.
 */
#include "remote/PasswordCommand.h"

#include "remote/RemoteAccess.h"
#include "settings/SettingsFile.h"

#include <termios.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace qlm::remote {

namespace {

constexpr std::size_t kMaxPassword = 1024;

// One line from the descriptor, without its newline; nullopt at the end of input before any byte.
std::optional<std::string> readLine(int fd) {
    std::string line;
    char c = 0;
    bool any = false;
    // Reading one byte at a time takes nothing past the newline from the descriptor. Bytes beyond
    // kMaxPassword are read but dropped, so the line is cut to 1024.
    while (::read(fd, &c, 1) == 1) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() < kMaxPassword)
            line += c;
    }
    // A line that is empty but ends in a newline is still a line, and the empty text then means no
    // login.
    if (!any)
        return std::nullopt;
    // A trailing carriage return from CRLF input is removed.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// Echo off for the terminal while it lives; the terminal's settings come back whatever happens.
class NoEcho {
public:
    explicit NoEcho(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &saved_) != 0)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        // ECHONL still echoes the newline, so the next prompt starts on its own line.
        quiet.c_lflag |= ECHONL;
        // The destructor restores the settings only when this call succeeded. TCSAFLUSH drops
        // input typed before the switch.
        active_ = tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    ~NoEcho() {
        if (active_)
            tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

} // namespace

int setRemotePassword(SettingsFile& settings, int inputFd, std::ostream& err) {
    std::optional<std::string> password;
    if (isatty(inputFd)) {
        const NoEcho quiet(inputFd);
        err << "Remote-control password (empty: no login): " << std::flush;
        password = readLine(inputFd);
        // An empty password skips the confirmation. The comparison is between optionals, so end of
        // input on the second read also counts as a mismatch.
        if (password && !password->empty()) {
            err << "The same again: " << std::flush;
            const auto again = readLine(inputFd);
            if (again != password) {
                err << "qlm: the two passwords differ; nothing was changed\n";
                return 1;
            }
        }
    } else {
        password = readLine(inputFd);
    }
    if (!password) {
        err << "qlm: no password was given; nothing was changed\n";
        return 1;
    }
    std::string problem;
    if (!storePassword(settings, *password, problem)) {
        err << "qlm: the password could not be stored in " << settings.path().string() << ": " << problem
            << "\n";
        return 1;
    }
    err << (password->empty() ? "Remote control needs no login now.\n"
                              : "Remote control now asks clients to log in with this password.\n");
    return 0;
}

} // namespace qlm::remote
