/*
 * Runs a channel-list import and then an export on a main window over the template table. A
 * zero-delay timer fills in the modal dialog once it opens, and the result is read from the
 * prompter's last message and from the Combo1 box.
 */
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include "SessionRig.h"

using namespace qlm;

// The FILE menu's channel-list commands, from the menu item through their dialog to the message.
class ChannelsTest : public QObject {
    Q_OBJECT

    struct Rig : test::SessionRig {
        // A main window over the rig's session and simulated board, whose menu actions the test
        // triggers by object name.
        ui::MainWindow window{session, &board};
        // Looks up a child of the main window by object name; it returns null when no such child
        // exists.
        template <typename T> T* find(const char* name) {
            return window.findChild<T*>(QString::fromLatin1(name));
        }
    };

private slots:
    void channelListsGoThroughTheirDialog();
};

void ChannelsTest::channelListsGoThroughTheirDialog() {
    Rig rig;
    rig.openTemplate();
    // Names the bank "BANK 2" and refreshes the group box, so the dialog's bankNumber box must
    // show that name and the import lands in it.
    rig.c.state.BankName = "BANK 2";
    rig.c.bank.comboGROUP();
    rig.c.panel.Combo1.select(0);
    const std::string file =
        rig.dir.write("cb.csv", "Location,Name,Frequency\r\n0,CB 40,27.405000\r\n1,x,27.999\r\n").string();

    // Fills in the dialog as the operator would, once it shows.
    const auto answer = [&](bool bank, const QString& path) {
        // With a delay of 0 the lambda runs inside the modal loop that trigger opens, so the
        // dialog is already the active modal widget.
        QTimer::singleShot(0, [bank, path] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->findChild<QComboBox*>("bankNumber")->currentText(), QStringLiteral("BANK 2"));
            dialog->findChild<QAbstractButton*>(bank ? "bankOption" : "tableOption")->click();
            dialog->findChild<QLineEdit*>("fileName")->setText(path);
            dialog->findChild<QAbstractButton*>("okButton")->click();
        });
    };
    answer(true, QString::fromStdString(file));
    rig.find<QAction>("ImportChannelsMEN")->trigger();
    QCOMPARE(
        QString::fromStdString(rig.prompter.texts().back()),
        QStringLiteral("Imported 1 channel into BANK 2; 1 row skipped:\nline 3: 27.999 MHz is in no record of "
                       "QLM4.mdb."));
    // The bank's first entry now shows the imported 27.405.
    QCOMPARE(rig.find<QComboBox>("Combo1")->itemText(0), QStringLiteral("27.405"));

    const QString exported = QString::fromStdString(rig.dir.file("table.csv").string());
    answer(false, exported);
    rig.find<QAction>("ExportChannelsMEN")->trigger();
    QCOMPARE(QString::fromStdString(rig.prompter.texts().back()),
             QStringLiteral("Exported 256 records of QLM4.mdb to %1.").arg(exported));
    // All 256 records must be written, at more than 10 bytes each on average.
    QVERIFY(QFileInfo(exported).size() > 256 * 10);
}

QTEST_MAIN(ChannelsTest)
#include "tst_channels.moc"
