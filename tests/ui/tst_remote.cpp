#include "SessionRig.h"
#include "remote/RigKey.h"
#include "runtime/RemoteServer.h"

#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

using qlm::ui::RemoteServer;

// The remote-control server on a free loopback port, driven by Hamlib's own rigctl client (rig model 2,
// "NET rigctl") and by raw sockets for what no well-behaved client does.
class RemoteTest : public QObject {
    Q_OBJECT

    std::unique_ptr<qlm::test::SessionRig> rig;
    std::unique_ptr<RemoteServer> server;
    std::unique_ptr<QTimer> cycle; // the main cycle's 1 ms tick, as the window runs it

    // Runs rigctl against the server with these commands; the event loop keeps serving meanwhile.
    QString rigctl(const QStringList& commands, int* exitCode = nullptr) {
        QProcess process;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QStringList args{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                         QStringLiteral("127.0.0.1:%1").arg(server->port())};
        process.start(QStringLiteral("rigctl"), args + commands);
        if (!process.waitForStarted(5000))
            return QStringLiteral("<rigctl did not start>");
        QSignalSpy finished(&process, &QProcess::finished);
        if (!finished.wait(20000)) {
            process.kill();
            process.waitForFinished(1000);
            return QStringLiteral("<rigctl timed out>");
        }
        if (exitCode)
            *exitCode = process.exitCode();
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }

    // Sends bytes on a raw connection and collects what comes back within the wait.
    static QByteArray exchange(QTcpSocket& socket, const QByteArray& bytes, int expected) {
        socket.write(bytes);
        QByteArray answer;
        QElapsedTimer waited;
        waited.start();
        while (answer.size() < expected && waited.elapsed() < 5000) {
            if (socket.bytesAvailable() == 0)
                QTest::qWait(5);
            answer += socket.readAll();
        }
        return answer;
    }

    // A server in place of the one init() started, with these rules of access.
    void restartWith(const qlm::remote::RemoteAccess& access) {
        server = std::make_unique<RemoteServer>(rig->session, access);
        QVERIFY(server->listen(QHostAddress::LocalHost, 0));
    }

    std::unique_ptr<QTcpSocket> connectRaw(const QHostAddress& from = {}) {
        auto socket = std::make_unique<QTcpSocket>();
        if (!from.isNull() && !socket->bind(from))
            return nullptr;
        socket->connectToHost(QHostAddress::LocalHost, server->port());
        if (!socket->waitForConnected(5000))
            return nullptr;
        return socket;
    }

    // Sends each line and takes what comes back until the peer has been quiet for a moment.
    static QList<QByteArray> converse(QTcpSocket& socket, const QList<QByteArray>& lines) {
        QList<QByteArray> answers;
        for (const QByteArray& line : lines) {
            socket.write(line + "\n");
            QByteArray answer;
            QElapsedTimer quiet;
            QElapsedTimer waited;
            quiet.start();
            waited.start();
            while ((answer.isEmpty() || quiet.elapsed() < 150) && waited.elapsed() < 5000) {
                QTest::qWait(5);
                if (socket.bytesAvailable() > 0) {
                    answer += socket.readAll();
                    quiet.restart();
                }
            }
            answers << answer;
        }
        return answers;
    }

    // An answer with its values blanked: labels, heads and reports stay, so two radios' answers compare.
    static QByteArray shape(const QByteArray& answer) {
        QByteArrayList lines;
        for (const QByteArray& line : answer.split('\n')) {
            if (line.startsWith("RPRT ") || line.endsWith(':') || line.isEmpty())
                lines << line;
            else if (const auto colon = line.indexOf(": "); colon > 0)
                lines << line.left(colon + 2) + '*';
            else
                lines << "*";
        }
        return lines.join('\n');
    }

private slots:
    void init() {
        rig = std::make_unique<qlm::test::SessionRig>();
        rig->openTemplate(); // code 30 is 27.405 (CB 40), 45 is 27.255 (CB 23)
        rig->c.panel.Text1.set("27.405");
        rig->c.entry.RXfreq();
        rig->session.tick();
        server = std::make_unique<RemoteServer>(rig->session);
        QString why;
        QVERIFY2(server->listen(QHostAddress::LocalHost, 0, &why), qPrintable(why));
        cycle = std::make_unique<QTimer>();
        connect(cycle.get(), &QTimer::timeout, &rig->session, &qlm::ui::Session::tick);
        cycle->start(1);
    }

    void cleanup() {
        cycle.reset();
        server.reset();
        rig.reset();
    }

    void theRealRigctlClientTunesAndReads() {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("rigctl")).isEmpty(),
                 "rigctl is missing: scripts/install-deps installs libhamlib-utils");
        int exitCode = -1;
        // Each run opens the rig (\chk_vfo, \dump_state, v, f, s, \get_powerstat...) and says q at the end.
        QCOMPARE(rigctl({QStringLiteral("f")}, &exitCode), QStringLiteral("27405000"));
        QCOMPARE(exitCode, 0);
        QCOMPARE(rigctl({QStringLiteral("F"), QStringLiteral("27255000")}), QString());
        QCOMPARE(rig->board.tunedCode(), 45);
        QCOMPARE(rig->c.panel.Caption.get(), std::string("QLM - 27.255"));
        QCOMPARE(rigctl({QStringLiteral("f")}), QStringLiteral("27255000")); // a fresh client asks the server

        rig->board.setKeyed(true);
        rig->session.tick();
        QCOMPARE(rigctl({QStringLiteral("t")}), QStringLiteral("1"));
        rig->board.setKeyed(false);
        rig->session.tick();
        QCOMPARE(rigctl({QStringLiteral("t"), QStringLiteral("m")}), QStringLiteral("0\nAM\n6000"));

        // A frequency no record holds, and a command QLM does not serve, come back as errors (the client
        // prints its debug trace along with the error's text).
        const QString refused = rigctl({QStringLiteral("F"), QStringLiteral("27999000")});
        QVERIFY2(refused.startsWith(QStringLiteral("set_freq: error =")), qPrintable(refused));
        QVERIFY2(refused.endsWith(QStringLiteral("Invalid parameter")), qPrintable(refused));
        const QString unserved = rigctl({QStringLiteral("j")});
        QVERIFY2(unserved.startsWith(QStringLiteral("get_rit: error =")), qPrintable(unserved));
        QVERIFY2(unserved.endsWith(QStringLiteral("Feature not implemented")), qPrintable(unserved));
        QCOMPARE(rig->board.tunedCode(), 45);
        QTRY_COMPARE(server->clientCount(), 0);
    }

    void theRealRigctlClientDrivesTheNewCommands() {
        using Button = qlm::Controller::Button;
        // G UP and G DOWN step as the window's TUNE UP and TUNE DOWN do.
        rig->session.act([&] { rig->controller.press(Button::TuneUp); });
        const std::string up = rig->c.panel.Text1.get();
        rig->session.act([&] { rig->controller.press(Button::TuneDown); });
        QCOMPARE(rigctl({QStringLiteral("G"), QStringLiteral("UP")}), QString());
        QCOMPARE(rig->c.panel.Text1.get(), up);
        // (A fresh client each time: rigctl keeps the frequency it read as it opened.)
        QCOMPARE(rigctl({QStringLiteral("G"), QStringLiteral("DOWN")}), QString());
        QCOMPARE(rigctl({QStringLiteral("f")}), QStringLiteral("27405000"));

        // \get_dcd follows the simulated board's signal on the tuned code. (Debian's rigctl 4.5 never
        // sends it, whatever the server: its answer is read here as clients that speak the protocol do.)
        auto socket = connectRaw();
        QVERIFY(socket);
        rig->board.setCarrier(30, true);
        QTest::qWait(20);
        QCOMPARE(exchange(*socket, "\\get_dcd\n", 2), QByteArray("1\n"));
        rig->board.setCarrier(30, false);
        QTest::qWait(20);
        QCOMPARE(exchange(*socket, "+\\get_dcd\n", 24), QByteArray("get_dcd:\nDCD: 0\nRPRT 0\n"));

        // A bank and a slot of it, as the keypad's BANK entry and the bank list choose them.
        rig->settings.WriteSetting("BANK 3", "0", "27.255");
        rig->settings.WriteSetting("BANK 3", "7", "27.405");
        QCOMPARE(rigctl({QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("E"), QStringLiteral("7"),
                         QStringLiteral("e")}),
                 QStringLiteral("7"));
        QCOMPARE(rig->c.state.BankName, std::string("BANK 3"));
        QCOMPARE(rig->board.tunedCode(), 30);

        // g STOP 0 ends the window's scan.
        rig->session.act([&] { rig->controller.press(Button::Scan); });
        QCOMPARE(rig->c.scanner.mode(), qlm::ScanMode::Scan);
        rigctl({QStringLiteral("g"), QStringLiteral("STOP"), QStringLiteral("0")});
        QVERIFY(rig->c.scanner.mode() != qlm::ScanMode::Scan);
        QVERIFY(rig->prompter.shown.empty());
    }

    // What real clients send as they open, and then poll, against QLM and against rigctld's dummy rig:
    // the answers have the same shape wherever the dummy's behaviour is the reference ('!' marks a line
    // where it is not: QLM's own description, or an option the dummy lacks).
    void realClientsOpeningSequencesAnswerAsRigctldDoes() {
        const QString rigctld = QStandardPaths::findExecutable(QStringLiteral("rigctld"));
        QVERIFY2(!rigctld.isEmpty(), "rigctld is missing: scripts/install-deps installs libhamlib-utils");
        quint16 dummyPort = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            dummyPort = probe.serverPort();
        }
        QProcess dummy;
        dummy.start(rigctld, {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                              QStringLiteral("127.0.0.1"), QStringLiteral("-t"), QString::number(dummyPort)});
        QVERIFY(dummy.waitForStarted(5000));
        const auto stop = qScopeGuard([&] {
            dummy.kill();
            dummy.waitForFinished(5000);
        });
        QTcpSocket reference;
        QElapsedTimer waited;
        waited.start();
        do {
            QTest::qWait(50);
            reference.abort();
            reference.connectToHost(QHostAddress::LocalHost, dummyPort);
        } while (!reference.waitForConnected(200) && waited.elapsed() < 5000);
        QCOMPARE(reference.state(), QAbstractSocket::ConnectedState);

        const QList<std::pair<const char*, QList<QByteArray>>> clients = {
            // A satellite tracker: the rig's description, then which way of naming VFOs works.
            {"tracker",
             {"!\\dump_state", "f", "V VFOA", "f", "V VFOB", "f", "!\\set_vfo_opt 1", "f VFOA",
              "F VFOA 27405000", "!\\set_vfo_opt 0", "F 27405000"}},
            // A logger: extended answers, the caps dump read up to "Can send Voice:".
            {"logger", {"+\\chk_vfo", "!+\\dump_caps", "+f", "+m", "+v", "+s", "!+t", "+\\get_powerstat"}},
            // A digital-mode program polling once a second.
            {"digital", {"\\chk_vfo", "v", "m", "f", "s", "!t", "v", "m", "f", "s", "\\get_dcd"}},
        };
        for (const auto& [client, script] : clients) {
            auto ours = connectRaw();
            QVERIFY(ours);
            QList<QByteArray> lines;
            for (const QByteArray& line : script)
                lines << (line.startsWith('!') ? line.mid(1) : line);
            const auto qlmAnswers = converse(*ours, lines);
            const auto dummyAnswers = converse(reference, lines);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QByteArray what = QByteArray(client) + ": " + lines[i];
                QVERIFY2(!qlmAnswers[i].isEmpty(), what.constData());
                if (!script[i].startsWith('!'))
                    QVERIFY2(
                        shape(qlmAnswers[i]) == shape(dummyAnswers[i]),
                        (what + "\nQLM:   " + qlmAnswers[i] + "\ndummy: " + dummyAnswers[i]).constData());
            }
            if (QByteArray(client) == "logger")
                QVERIFY(qlmAnswers[1].contains("\nCan send Voice:\tN\n"));
        }
        QCOMPARE(rig->board.tunedCode(), 30);
    }

    void aRawClientGetsErrorsForBadInputAndGoesOn() {
        auto socket = connectRaw();
        QVERIFY(socket);
        QCOMPARE(exchange(*socket, "\\no_such_command\n", 8), QByteArray("RPRT -8\n"));
        QCOMPARE(exchange(*socket, QByteArray(3000, 'x') + "\nf\n", 17), QByteArray("RPRT -8\n27405000\n"));
        QCOMPARE(exchange(*socket, QByteArray("\x00\xff\x01\n", 4) + "+f\n", 44),
                 QByteArray("RPRT -8\nget_freq:\nFrequency: 27405000\nRPRT 0\n"));
        QCOMPARE(exchange(*socket, "q\n", 7), QByteArray("RPRT 0\n"));
        QTRY_COMPARE(server->clientCount(), 0);
    }

    void theNinthClientIsRefusedAndAGoneClientFreesItsPlace() {
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        for (int i = 0; i < RemoteServer::kMaxClients; ++i) {
            sockets.push_back(connectRaw());
            QVERIFY(sockets.back());
        }
        QTRY_COMPARE(server->clientCount(), RemoteServer::kMaxClients);
        auto ninth = connectRaw();
        QVERIFY(ninth);
        QTRY_COMPARE(ninth->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(server->clientCount(), RemoteServer::kMaxClients);

        // One leaves in the middle of a command; the next comes in.
        sockets.front()->write("\\get_fr");
        sockets.front()->flush();
        sockets.front()->abort();
        QTRY_COMPARE(server->clientCount(), RemoteServer::kMaxClients - 1);
        auto next = connectRaw();
        QVERIFY(next);
        QCOMPARE(exchange(*next, "f\n", 9), QByteArray("27405000\n"));
    }

    void aClientThatNeverReadsIsDroppedNotBuffered() {
        auto socket = connectRaw();
        QVERIFY(socket);
        socket->setReadBufferSize(1); // our side reads nothing more; the kernel's buffers fill, then ours
        // Reads, answered at once from the snapshot, each several times longer than its request.
        const QByteArray burst = QByteArray("+\\get_vfo_info VFOA\n").repeated(200);
        QElapsedTimer waited;
        waited.start();
        while (server->clientCount() > 0 && waited.elapsed() < 15000) {
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 65536)
                socket->write(burst);
            QTest::qWait(5);
        }
        QCOMPARE(server->clientCount(), 0);
    }

    void withAPasswordOnlyALoggedInClientActs() {
        const std::string key = qlm::remote::rigkey::keyOf("secret");
        qlm::remote::RemoteAccess access;
        access.storedKey = *qlm::remote::rigkey::store(key);
        restartWith(access);
        auto socket = connectRaw();
        QVERIFY(socket);
        QCOMPARE(exchange(*socket, "f\n", 9), QByteArray("RPRT -19\n"));
        const QByteArray login = "\\password " + QByteArray::fromStdString(key) + "\n";
        QCOMPARE(exchange(*socket, login + "f\n", 16), QByteArray("RPRT 0\n27405000\n"));

        // Five wrong tries, and the sixth finds the connection closed.
        auto guesser = connectRaw();
        QVERIFY(guesser);
        QCOMPARE(exchange(*guesser, QByteArray("\\password 0123\n").repeated(5), 40),
                 QByteArray("RPRT -1\n").repeated(5));
        QTRY_COMPARE(guesser->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(server->clientCount(), 1);
    }

    void aClientOutsideAllowIsClosedAtOnce() {
        qlm::remote::RemoteAccess access;
        std::string problem;
        access.allow = *qlm::remote::AllowList::parse("127.0.0.1/32", problem);
        restartWith(access);
        auto outsider = connectRaw(QHostAddress(QStringLiteral("127.0.0.2")));
        QVERIFY(outsider);
        QTRY_COMPARE(outsider->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(server->clientCount(), 0);
        auto insider = connectRaw(QHostAddress(QStringLiteral("127.0.0.1")));
        QVERIFY(insider);
        QCOMPARE(exchange(*insider, "f\n", 9), QByteArray("27405000\n"));
    }

    void commandsWaitWhileAnActionIsUnderWay() {
        auto socket = connectRaw();
        QVERIFY(socket);
        QByteArray answer;
        // An operator's action that opens a message box: its nested event loop must not run a command.
        rig->session.act([&] {
            socket->write("F 27255000\n");
            QTest::qWait(100);
            answer = socket->readAll();
            QCOMPARE(rig->board.tunedCode(), 30);
        });
        QCOMPARE(answer, QByteArray());
        QCOMPARE(exchange(*socket, "", 8), QByteArray("RPRT 0\n"));
        QCOMPARE(rig->board.tunedCode(), 45);
    }
};

QTEST_GUILESS_MAIN(RemoteTest)
#include "tst_remote.moc"
