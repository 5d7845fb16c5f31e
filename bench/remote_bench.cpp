// The remote-control server as a client meets it: the get-frequency round trip on loopback, and a steady
// 1,000 commands a second from one client while the main cycle ticks on the same thread.
//
// The server side runs as in the program: a controller on the simulated board with the template table,
// the session, the server and the 1 ms cycle timer, all on one thread with its event loop (here a second
// thread, so that the benchmark's own thread can be the client with a plain blocking socket).
#include "core/Clock.h"
#include "port/SimulatedBoard.h"
#include "runtime/CycleTimer.h"
#include "runtime/RemoteServer.h"
#include "runtime/Session.h"
#include "settings/SettingsFile.h"
#include "shell/Controller.h"
#include "shell/ControllerParts.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QThread>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace qlm::test {
namespace {

// The program's side on its own thread; ticks counts the main cycle's ticks.
class ServerThread {
public:
    ServerThread() {
        thread_ = std::thread([this] { run(); });
        port_ = ready_.get_future().get();
    }
    ~ServerThread() {
        QMetaObject::invokeMethod(loop_.load(), &QEventLoop::quit, Qt::QueuedConnection);
        thread_.join();
    }
    quint16 port() const { return port_; }
    long ticks() const { return ticks_.load(); }

private:
    void run() {
        TempDir dir;
        SimulatedBoard board;
        SettingsFile settings{dir.file("QLM4.INI")};
        ScriptedPrompter prompter;
        SteadyClock clock;
        ControllerParts c{board, settings, prompter, clock};
        Controller controller{c};
        c.state.PortBase = kLpt1Data;
        const auto path = dir.file("QLM4.mdb");
        std::filesystem::copy_file(templateDatabase(), path);
        c.panel.CD1FileName.set(path.string());
        c.database.LoadDataBase();
        c.panel.Text1.set("27.405");
        c.entry.RXfreq();

        QEventLoop loop;
        loop_ = &loop;
        ui::Session session(controller);
        ui::RemoteServer server(session);
        server.listen(QHostAddress::LocalHost, 0);
        ui::CycleTimer cycle;
        QObject::connect(&cycle, &ui::CycleTimer::timeout, &session, [&] {
            session.tick();
            ticks_.fetch_add(1, std::memory_order_relaxed);
        });
        cycle.start();
        ready_.set_value(server.port());
        loop.exec();
        cycle.stop();
    }

    std::thread thread_;
    std::promise<quint16> ready_;
    quint16 port_ = 0;
    std::atomic<QEventLoop*> loop_{nullptr};
    std::atomic<long> ticks_{0};
};

class Client {
public:
    explicit Client(quint16 port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~Client() { ::close(fd_); }

    // Sends a line and reads its one-line answer.
    std::string ask(const std::string& line) {
        ::send(fd_, line.data(), line.size(), 0);
        std::string answer;
        char c = 0;
        while (::recv(fd_, &c, 1, 0) == 1 && c != '\n')
            answer += c;
        return answer;
    }

private:
    int fd_;
};

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "remote_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

void BM_GetFreqRoundTrip(benchmark::State& state) {
    app();
    ServerThread server;
    Client client(server.port());
    if (client.ask("f\n") != "27405000")
        state.SkipWithError("no answer from the server");
    for (auto _ : state)
        benchmark::DoNotOptimize(client.ask("f\n"));
}
BENCHMARK(BM_GetFreqRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One client sends get_freq at a steady 1,000 a second for two seconds, each after the last answer; the
// counters give the commands answered and the main cycle's ticks per second during the load.
void BM_CommandsWhileTicking(benchmark::State& state) {
    app();
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        ServerThread server;
        Client client(server.port());
        client.ask("f\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the cycle settles
        const long ticksBefore = server.ticks();
        const auto start = clock::now();
        auto next = start;
        long answered = 0;
        while (clock::now() - start < std::chrono::seconds(2)) {
            if (client.ask("f\n") == "27405000")
                ++answered;
            next += std::chrono::milliseconds(1);
            if (next > clock::now())
                std::this_thread::sleep_until(next);
        }
        const double seconds = std::chrono::duration<double>(clock::now() - start).count();
        state.counters["commands_per_s"] = double(answered) / seconds;
        state.counters["ticks_per_s"] = double(server.ticks() - ticksBefore) / seconds;
    }
}
BENCHMARK(BM_CommandsWhileTicking)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace qlm::test
