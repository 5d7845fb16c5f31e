/*
 * Starts a private PulseAudio daemon in a forked child with a startup script that loads a null
 * sink and a sine source, then points PULSE_SERVER at its socket. The constructor polls until
 * pactl answers. When the tools are missing, the child exits or time runs out, it records a
 * problem and does not throw. The destructor stops the daemon and sets PULSE_SERVER back as it
 * was, or unsets it.
 */
#include "support/SoundServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qlm::test {

namespace fs = std::filesystem;

SoundServer::SoundServer() {
    if (std::system("command -v pulseaudio >/dev/null 2>&1 && command -v pactl >/dev/null 2>&1") != 0) {
        problem_ = "PulseAudio (pulseaudio, pactl) is not installed";
        return;
    }
    const fs::path run = dir_.file("run");
    const fs::path home = dir_.file("home");
    fs::create_directories(run);
    fs::create_directories(home);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    const fs::path socket = run / "native";
    address_ = "unix:" + socket.string();
    const fs::path script = dir_.file("server.pa");
    std::ofstream(script) << "load-module module-native-protocol-unix auth-anonymous=1 socket="
                          << socket.string() << "\nload-module module-null-sink sink_name=qlmtest"
                          << "\nload-module module-sine-source source_name=tone frequency=1000"
                          << "\nset-default-sink qlmtest\nset-default-source tone\n";
    pid_ = ::fork();
    // The child gets its own runtime folder and home and no inherited PULSE_SERVER, and its output
    // is discarded; _exit(127) is reached only if execlp fails.
    if (pid_ == 0) {
        ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("PULSE_SERVER");
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=no",
                 "--disallow-exit", "--use-pid-file=no", "-F", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The earlier PULSE_SERVER is saved in the parent only, after the fork, so that the destructor
    // can restore or unset it.
    if (const char* before = std::getenv("PULSE_SERVER")) {
        previous_ = before;
        hadPrevious_ = true;
    }
    ::setenv("PULSE_SERVER", address_.c_str(), 1);
    const std::string ask = "pactl info >/dev/null 2>&1";
    // Up to 100 tries 100 ms apart, about 10 s in all. The server counts as ready once the socket
    // exists and pactl info succeeds against PULSE_SERVER, and a child that has already exited
    // ends the wait early.
    for (int i = 0; i < 100; ++i) {
        if (fs::exists(socket) && std::system(ask.c_str()) == 0)
            return;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is already reaped, so pid_ = -1 keeps the destructor from signalling it or
            // waiting on it.
            pid_ = -1;
            problem_ = "PulseAudio ended at once";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    problem_ = "PulseAudio did not answer within 10 s";
}

SoundServer::~SoundServer() {
    // A daemon still running, including one that never answered, is sent SIGTERM and then waited
    // for so that it is reaped.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (hadPrevious_)
        ::setenv("PULSE_SERVER", previous_.c_str(), 1);
    else
        ::unsetenv("PULSE_SERVER");
}

} // namespace qlm::test
