// The remote-control server as a client meets it: the get-frequency round trip on loopback, a steady
// 1,000 commands a second from one client while the main cycle ticks, get_freq while the radio scans at the
// slowest scan time, the tick rate under eight clients' flood of commands, and how long eight slow sockets
// can keep a ninth client out.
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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace qlm::test {
namespace {

// How the radio stands while the clients talk: the scan time (1 to 1000, S x 0.2 ms a tune) and whether
// SCAN is on.
struct Radio {
    int scanTime = 1;
    bool scanning = false;
};

// The program's side on its own thread; ticks counts the main cycle's ticks.
class ServerThread {
public:
    explicit ServerThread(Radio radio = {}) : radio_(radio) {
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
        c.panel.HScroll1.set(radio_.scanTime);
        if (radio_.scanning)
            controller.press(Controller::Button::Scan);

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

    Radio radio_;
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
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void send(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Counts the answer lines that have come in, without waiting.
    long drain() {
        long lines = 0;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
            lines += std::count(buffer, buffer + got, '\n');
        return lines;
    }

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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// get_freq 50 times, 20 ms apart, while the radio scans at scan time 1000: every tune holds the behaviour's
// thread for 200 ms. The counters give the median and the longest wait in milliseconds.
void BM_GetFreqWhileScanning(benchmark::State& state) {
    app();
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        ServerThread server(Radio{1000, true});
        Client client(server.port());
        client.ask("f\n");
        std::vector<double> waits;
        for (int i = 0; i < 50; ++i) {
            const auto start = clock::now();
            client.ask("f\n");
            waits.push_back(std::chrono::duration<double, std::milli>(clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        state.counters["median_ms"] = median(waits);
        state.counters["max_ms"] = *std::max_element(waits.begin(), waits.end());
    }
}
BENCHMARK(BM_GetFreqWhileScanning)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Eight clients each send 2,000 commands a second for two seconds without waiting for the answers, a third
// of them set_freq between two channels, the rest get_freq and get_split_vfo; the radio does not scan, at
// the scan time of the argument. The counters give the main cycle's ticks a second and the answers a second
// that came back to all clients together.
void BM_FloodOfCommands(benchmark::State& state) {
    app();
    using clock = std::chrono::steady_clock;
    constexpr int kClients = 8;
    constexpr int kPerSecond = 2000;
    for (auto _ : state) {
        ServerThread server(Radio{static_cast<int>(state.range(0)), false});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::atomic<long> answers{0};
        const long ticksBefore = server.ticks();
        const auto start = clock::now();
        std::vector<std::thread> clients;
        for (int n = 0; n < kClients; ++n) {
            clients.emplace_back([&, n] {
                Client client(server.port());
                auto next = clock::now();
                long answered = 0;
                for (long i = 0; clock::now() - start < std::chrono::seconds(2); ++i) {
                    const long k = i + n;
                    client.send(k % 3 == 0 ? (k % 2 == 0 ? "F 27405000\n" : "F 27255000\n")
                                           : (k % 3 == 1 ? "f\n" : "s\n"));
                    answered += client.drain();
                    next += std::chrono::microseconds(1'000'000 / kPerSecond);
                    std::this_thread::sleep_until(next);
                }
                answers += answered + client.drain();
            });
        }
        for (auto& t : clients)
            t.join();
        const double seconds = std::chrono::duration<double>(clock::now() - start).count();
        state.counters["ticks_per_s"] = double(server.ticks() - ticksBefore) / seconds;
        state.counters["answer_lines_per_s"] = double(answers.load()) / seconds;
    }
}
BENCHMARK(BM_FloodOfCommands)
    ->Arg(50)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Eight sockets take every place and send a byte a second and never a whole line; a ninth client tries
// every 20 ms. The counter gives the seconds from the eight's first bytes until the ninth is answered.
void BM_SlowSocketsAgainstANinthClient(benchmark::State& state) {
    app();
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        ServerThread server;
        std::vector<std::unique_ptr<Client>> slow;
        for (int i = 0; i < 8; ++i)
            slow.push_back(std::make_unique<Client>(server.port()));
        std::atomic<bool> done{false};
        std::thread trickle([&] {
            while (!done) {
                for (auto& s : slow)
                    s->send("x");
                std::this_thread::sleep_for(std::chrono::seconds(1));
            }
        });
        const auto start = clock::now();
        double seconds = -1;
        while (clock::now() - start < std::chrono::seconds(30)) {
            Client ninth(server.port());
            ninth.send("f\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (ninth.drain() > 0) {
                seconds = std::chrono::duration<double>(clock::now() - start).count();
                break;
            }
        }
        done = true;
        trickle.join();
        state.counters["ninth_waited_s"] = seconds;
    }
}
BENCHMARK(BM_SlowSocketsAgainstANinthClient)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace qlm::test
