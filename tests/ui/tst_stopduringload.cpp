// The program itself, stopped by a signal while it is still on its way in: whatever point of the load
// sequence the signal meets, the program ends and the settings file stays as it was.
#include "support/TempDir.h"

#include <QProcess>
#include <QTcpServer>
#include <QtTest>

#include <csignal>
#include <fstream>
#include <iterator>

namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Starts the program on the folder's settings and data, lets it run for waitMs to reach a box on a loaded
// machine, and sends the signal. True when the program ended within 10 s; otherwise it is killed.
bool endsOnSignal(QProcess& qlm, const qlm::test::TempDir& dir, const QStringList& arguments, int waitMs,
                  int signal) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((dir.path() / "config").string()));
    env.insert("XDG_DATA_HOME", QString::fromStdString((dir.path() / "data").string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    qlm.setProcessEnvironment(env);
    qlm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    qlm.start(QStringLiteral(QLM_PROGRAM), arguments);
    if (!qlm.waitForStarted(10000))
        return false;
    QTest::qWait(waitMs);
    ::kill(static_cast<pid_t>(qlm.processId()), signal);
    if (qlm.waitForFinished(10000))
        return true;
    qlm.kill();
    qlm.waitForFinished(5000);
    return false;
}

} // namespace

class StopDuringLoadTest : public QObject {
    Q_OBJECT
private slots:
    void aStopSignalEndsTheLoadSequenceAndWritesNothing_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("withDatabase");
        // Without a database: the welcome message. With one that does not open: the first tick's messages
        // and then the file dialog, the loop that never ended before.
        QTest::newRow("SIGTERM at the welcome") << SIGTERM << false;
        QTest::newRow("SIGINT in the database loop") << SIGINT << true;
        QTest::newRow("SIGHUP in the database loop") << SIGHUP << true;
    }

    void aStopSignalEndsTheLoadSequenceAndWritesNothing() {
        QFETCH(int, signal);
        QFETCH(bool, withDatabase);
        qlm::test::TempDir dir;
        const auto config = dir.path() / "config" / "qlm";
        std::filesystem::create_directories(config);
        const auto junk = dir.write("junk.mdb", "not a database");
        // Slot 0 of the bank holds a tag, so no box stops the load sequence before the window shows.
        const std::string before = "[CONFIG]\nLPT_PORT=True\nLAST_FREQ=30\nMDB Filename=" +
                                   (withDatabase ? junk.string() : std::string()) + "\n\n[BANK 1]\n0=27.405\n";
        const auto ini = config / "QLM4.INI";
        std::ofstream(ini) << before;

        // 3 s reach the boxes on a loaded machine; a signal that comes earlier must end the program too.
        QProcess qlm;
        QVERIFY2(endsOnSignal(qlm, dir, {}, 3000, signal), "the program kept running after the signal");
        QCOMPARE(contents(ini), before);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(config))
            names.push_back(entry.path().filename().string());
        QCOMPARE(names, std::vector<std::string>{"QLM4.INI"});
    }

    // The boxes main() shows itself, before the window and its first tick, end the same way as the load
    // sequence's: at once, the settings as they were. A box that stayed up would have kept the program
    // running with no window until a second signal.
    void aStopSignalInAnyBoxEndsTheProgram_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("the board link's box") << "link";
        QTest::newRow("the activity log's box") << "activity";
        QTest::newRow("Remote control stays off") << "remote";
    }

    void aStopSignalInAnyBoxEndsTheProgram() {
        QFETCH(QString, box);
        qlm::test::TempDir dir;
        const auto config = dir.path() / "config" / "qlm";
        const auto data = dir.path() / "data" / "qlm";
        std::filesystem::create_directories(config);
        std::filesystem::create_directories(data);
        const auto database = dir.path() / "QLM4.mdb";
        std::filesystem::copy_file(qgetenv("QLM_TEMPLATE_DB").toStdString(), database);
        std::string before = "[CONFIG]\nLPT_PORT=True\nLAST_FREQ=30\nMDB Filename=" + database.string() +
                             "\n\n[BANK 1]\n0=27.405\n";
        QStringList arguments;
        QTcpServer taken; // the port remote control is told to listen on
        if (box == "link")
            before += "\n[LINK]\nTYPE=devport\nDEVICE=" + (dir.path() / "no-port").string() + "\n";
        if (box == "activity")
            std::ofstream(data / "activity.db") << std::string(5000, 'x');
        if (box == "remote") {
            QVERIFY(taken.listen(QHostAddress::LocalHost));
            arguments << "--remote" << QString::number(taken.serverPort());
        }
        const auto ini = config / "QLM4.INI";
        std::ofstream(ini) << before;

        QProcess qlm;
        QVERIFY2(endsOnSignal(qlm, dir, arguments, 4000, SIGTERM), "the program kept running after the signal");
        QCOMPARE(qlm.exitStatus(), QProcess::NormalExit);
        QCOMPARE(qlm.exitCode(), 0);
        QCOMPARE(contents(ini), before);
    }
};

QTEST_MAIN(StopDuringLoadTest)
#include "tst_stopduringload.moc"
