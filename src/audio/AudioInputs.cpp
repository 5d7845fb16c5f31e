/*
 * Lists PulseAudio's sources through a private mainloop driven here, so the caller blocks for at
 * most about a second. The context connects without autospawning a server. Each pass runs the loop
 * once, checks the context's state and, once it is ready, asks for the source list a single time.
 * addSource collects entries until the end-of-list call. Everything created is released before
 * returning.
 */
#include "audio/AudioInputs.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

#include <chrono>

namespace qlm::audio {

namespace {

constexpr auto kPatience = std::chrono::seconds(1);

// done is set only by the end-of-list call; a list cut short by the deadline is dropped.
struct Listing {
    std::vector<AudioInput> inputs;
    bool done = false;
};

void addSource(pa_context*, const pa_source_info* info, int eol, void* user) {
    auto* listing = static_cast<Listing*>(user);
    if (eol != 0 || !info) {
        listing->done = true;
        return;
    }
    // A missing name or description becomes an empty string.
    listing->inputs.push_back({info->name ? info->name : "", info->description ? info->description : ""});
}

} // namespace

std::vector<AudioInput> listAudioInputs(std::string& error) {
    Listing listing;
    pa_mainloop* loop = pa_mainloop_new();
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "QLM");
    pa_operation* operation = nullptr;
    const auto end = std::chrono::steady_clock::now() + kPatience;
    bool failed = pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0;
    while (!failed && !listing.done && std::chrono::steady_clock::now() < end) {
        // One pass of the loop, waiting at most 20 ms, so the patience above holds.
        if (pa_mainloop_prepare(loop, 20'000) < 0 || pa_mainloop_poll(loop) < 0 ||
            pa_mainloop_dispatch(loop) < 0)
            break;
        const pa_context_state_t state = pa_context_get_state(context);
        // A failed or ended context stops the loop; the listing is requested only once.
        if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED)
            failed = true;
        else if (state == PA_CONTEXT_READY && !operation)
            operation = pa_context_get_source_info_list(context, addSource, &listing);
    }
    // Any stop before the end of the list, whether a failure or the deadline, reports the
    // context's last error.
    if (!listing.done)
        error = std::string("no sound server answers: ") + pa_strerror(pa_context_errno(context));
    if (operation)
        pa_operation_unref(operation);
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_mainloop_free(loop);
    return listing.done ? listing.inputs : std::vector<AudioInput>{};
}

} // namespace qlm::audio
