/*
 * Wraps the capability calls the privilege tests need. They check for CAP_SYS_RAWIO, raise it into
 * the inheritable and ambient sets, drop every capability, and describe what a process still
 * holds. Each mutating helper returns an empty string on success and otherwise a message ending in
 * strerror's text.
 */
#include "support/Capabilities.h"

#include <cerrno>
#include <cstring>
#include <sys/capability.h>
#include <sys/prctl.h>

namespace qlm::test {

// True when CAP_SYS_RAWIO is effective or merely permitted.
bool holdsRawIo() {
    cap_t caps = cap_get_proc();
    cap_flag_value_t effective = CAP_CLEAR;
    cap_flag_value_t permitted = CAP_CLEAR;
    cap_get_flag(caps, CAP_SYS_RAWIO, CAP_EFFECTIVE, &effective);
    cap_get_flag(caps, CAP_SYS_RAWIO, CAP_PERMITTED, &permitted);
    cap_free(caps);
    return effective == CAP_SET || permitted == CAP_SET;
}

// The kernel raises an ambient capability only when it is both permitted and inheritable, so the
// inheritable bit is set before the prctl call.
std::string raiseRawIoEverywhere() {
    cap_t caps = cap_get_proc();
    const cap_value_t rawIo[] = {CAP_SYS_RAWIO};
    const bool set =
        caps && cap_set_flag(caps, CAP_INHERITABLE, 1, rawIo, CAP_SET) == 0 && cap_set_proc(caps) == 0;
    cap_free(caps);
    if (!set)
        return std::string("could not make CAP_SYS_RAWIO inheritable: ") + std::strerror(errno);
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, CAP_SYS_RAWIO, 0, 0) != 0)
        return std::string("could not raise the ambient CAP_SYS_RAWIO: ") + std::strerror(errno);
    return {};
}

std::string dropEveryCapability() {
    cap_t none = cap_init();
    const bool dropped = none && cap_set_proc(none) == 0;
    // errno is saved before cap_free, which may overwrite it.
    const int reason = errno;
    cap_free(none);
    if (!dropped)
        return std::string("could not drop the capabilities: ") + std::strerror(reason);
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0)
        return std::string("could not clear the ambient capabilities: ") + std::strerror(errno);
    return {};
}

// Returns an empty string only when the effective, permitted, inheritable, ambient and bounding
// sets are all empty. Otherwise it gives the set text and the counts of ambient and bounding
// capabilities held.
std::string capabilitiesLeft() {
    std::string left;
    cap_t now = cap_get_proc();
    cap_t none = cap_init();
    if (!now || !none || cap_compare(now, none) != 0) {
        char* text = now ? cap_to_text(now, nullptr) : nullptr;
        left += std::string("effective, permitted, inheritable: ") + (text ? text : "?");
        cap_free(text);
    }
    cap_free(now);
    cap_free(none);
    int ambient = 0;
    int bounding = 0;
    // Counts every capability number libcap reports, where a result of 1 means that capability is
    // held.
    for (cap_value_t cap = 0; cap < cap_max_bits(); ++cap) {
        ambient += cap_get_ambient(cap) == 1;
        bounding += cap_get_bound(cap) == 1;
    }
    if (ambient > 0)
        left += (left.empty() ? "" : "; ") + std::string("ambient: ") + std::to_string(ambient);
    if (bounding > 0)
        left += (left.empty() ? "" : "; ") + std::string("bounding: ") + std::to_string(bounding);
    return left;
}

} // namespace qlm::test
