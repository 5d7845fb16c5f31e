#include "shell/Startup.h"

#include "core/ControllerState.h"
#include "core/FrontPanel.h"
#include "core/ProgramEnd.h"
#include "core/Prompter.h"
#include "core/TextNumber.h"
#include "freqdb/Database.h"
#include "memory/BankStore.h"
#include "port/PortIo.h"
#include "port/PortLink.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <cmath>

namespace qlm {

namespace {

constexpr const char* kConfig = "CONFIG";
constexpr int kShortValue = 20;
// Room for any Linux path: a database path cut at 49 characters would fail to open at every start.
constexpr int kFileNameCapacity = 4096;
constexpr int kScanTimeMin = 1;
constexpr int kScanTimeMax = 1000;

constexpr const char* kWelcome =
    "Welcome to QLM4! Before QLM can run, you must select an MDB database file for QLM to reference its "
    "frequencies from. This is a one time process. Once you load a file you can edit its contents from "
    "within "
    "QLM. Use the database control to load other MDB files. Users of Microsoft Access can edit it from there "
    "as "
    "well. You may use 'QLM4.mdb' as a template.";

} // namespace

void Startup::load() {
    ControllerState& s = p_.state;
    FrontPanel& panel = p_.panel;
    SettingsFile& ini = p_.settings;

    s.clearBank();
    // The port dialog's own load step: PortName is not set yet, so it selects LPT2 until the setting is read.
    panel.Option1.set(s.PortName == "LPT1");
    readPort();
    panel.TX.set(ini.ReadSetting(kConfig, "TX_FREQ", "27.405", kShortValue));
    // The scroll bar holds 1 to 1000; an old or hand-edited file with anything else must still start.
    const double scanTime = numericValue(ini.ReadSetting(kConfig, "SCAN_SPEED", "50", kShortValue));
    panel.HScroll1.set(
        static_cast<int>(std::clamp(std::nearbyint(scanTime), double{kScanTimeMin}, double{kScanTimeMax})));
    s.BankName = ini.ReadSetting(kConfig, "BANK_LOADED", "BANK 1", kShortValue);
    panel.Text10.set(s.BankName);
    // A last code that 16 bits cannot hold was never sent by QLM: start from code 0, as with no setting.
    const std::int16_t lastCode =
        textToInt16(ini.ReadSetting(kConfig, "LAST_FREQ", "0", kShortValue)).value_or(0);
    panel.CD1FileName.set(databaseFile(ini));

    if (!insistOnDatabase())
        return;
    p_.bank.comboGROUP();
    panel.Combo1.select(0);
    panel.Text1.set("QLM");
    panel.Text2.set("4.0");
    panel.Text3.set("DX");
    s.CurCode = lastCode;
    p_.port.WriteCode(s.CurCode);
}

std::string Startup::databaseFile(SettingsFile& settings) {
    return settings.ReadSetting(kConfig, "MDB Filename", "", kFileNameCapacity);
}

void Startup::readPort() {
    ControllerState& s = p_.state;
    const std::string port = p_.settings.ReadSetting(kConfig, "LPT_PORT", "True", kShortValue);
    if (port == "False") {
        s.PortName = "LPT2";
        s.PortBase = kLpt2Data;
        p_.panel.Option1.set(false);
        return;
    }
    if (port != "True")
        p_.prompter.message("Can't find 'QLM4.INI', Will use default port on LPT1.", Buttons::Ok,
                            "QLM message");
    s.PortBase = kLpt1Data;
    s.PortName = "LPT1";
    p_.panel.Option1.set(true);
}

bool Startup::insistOnDatabase() {
    while (p_.panel.CD1FileName.get().empty()) {
        if (p_.prompter.message(kWelcome, Buttons::OkCancel) == Answer::Cancel) {
            p_.prompter.message("By your request, QLM will now close");
            p_.programEnd.request();
            return false;
        }
        p_.database.ChooseDataBase();
        if (p_.programEnd.requested())
            return false;
        if (p_.panel.CD1FileName.get().empty())
            p_.prompter.message("Loading the Database is Required!");
    }
    return true;
}

bool Startup::unload() {
    const FrontPanel& panel = p_.panel;
    SettingsFile& ini = p_.settings;
    // [CONFIG] is replaced whole in one write of the file.
    ini.beginBatch();
    ini.DeleteSettingsSection(kConfig);
    ini.WriteSetting(kConfig, "LPT_PORT", panel.Option1.get() ? "True" : "False");
    ini.WriteSetting(kConfig, "TX_FREQ", panel.TX.get());
    ini.WriteSetting(kConfig, "SCAN_SPEED", plainNumberText(panel.HScroll1.get()));
    ini.WriteSetting(kConfig, "BANK_LOADED", panel.Text10.get());
    ini.WriteSetting(kConfig, "LAST_FREQ", plainNumberText(p_.state.CurCode));
    ini.WriteSetting(kConfig, "MDB Filename", panel.CD1FileName.get());
    if (ini.commitBatch())
        return true;
    p_.prompter.message("QLM could not save its settings: " + ini.error());
    return false;
}

bool Startup::confirmExit() {
    return p_.prompter.message("Are You Sure You Want to Quit QLM?", Buttons::OkCancel, "EXIT") == Answer::Ok;
}

} // namespace qlm
