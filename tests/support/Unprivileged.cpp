/*
 * Forks, sets every capability set of the child to an empty cap_t, clears its ambient set, then
 * runs the body there and returns the child's exit status.
 */
#include "support/Unprivileged.h"

#include <sys/capability.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qlm::test {

int runUnprivileged(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0)
        return 255;
    if (child == 0) {
        cap_t none = cap_init();
        const bool dropped = none && cap_set_proc(none) == 0;
        cap_free(none);
        prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
        // body runs only when cap_set_proc succeeded; otherwise the child exits with 255, the same
        // code the parent gives for a failed fork, a failed wait or an abnormal end.
        _exit(dropped ? body() : 255);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return 255;
    return WEXITSTATUS(status);
}

} // namespace qlm::test
