/*
 * Runs a callback in a forked child and brings its result string back over a pipe. The child
 * writes the text and leaves with _exit, while the parent reads to end of file and then reaps the
 * child. A child killed by a signal has that death added after whatever text it managed to send.
 */
#include "support/Child.h"

#include <cerrno>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace qlm::test {

std::string runInChild(const std::function<std::string()>& body) {
    int ends[2];
    if (::pipe(ends) != 0)
        return std::string("pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0)
        return std::string("fork: ") + std::strerror(errno);
    if (child == 0) {
        ::close(ends[0]);
        const std::string message = body();
        // A write may take only part of the text, so the loop carries on from sent until all of it
        // is written or a write returns zero or less.
        for (std::size_t sent = 0; sent < message.size();) {
            const ssize_t n = ::write(ends[1], message.data() + sent, message.size() - sent);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string message;
    char buffer[512];
    // read gives 0 only once every write end is closed, which happens when the child exits,
    // because the parent closed its own copy of the write end just above.
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        message.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(ends[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return message + (message.empty() ? "" : " ") + "waitpid: " + std::strerror(errno);
    if (WIFSIGNALED(status))
        return message + (message.empty() ? "" : " ") + "the child died of signal " +
               std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return message;
}

} // namespace qlm::test
