/*
 * Gives a controller its starting state and offers the operator actions the tests repeat: opening
 * a made or template database through the file-name field, filling a bank section in the settings
 * file, and typing a frequency.
 */
#include "support/ControllerRig.h"

#include <filesystem>

namespace qlm::test {

ControllerRig::ControllerRig() {
    c.panel.HScroll1.set(1);
    c.state.PortBase = kLpt1Data;
    c.state.PortName = "LPT1";
    c.state.BankName = "BANK 1";
}

std::string ControllerRig::openTable(const std::vector<Row>& rows, const std::string& name) {
    const auto path = dir.file(name);
    makeDatabase(path, rows);
    // The path is put into the file-name field before LoadDataBase runs, the way a file picked in
    // the window would reach it.
    c.panel.CD1FileName.set(path.string());
    c.database.LoadDataBase();
    return path.string();
}

std::string ControllerRig::openTemplate() {
    const auto path = dir.file("QLM4.mdb");
    // overwrite_existing lets one rig open the template more than once in the same folder, each
    // time from a fresh copy.
    std::filesystem::copy_file(templateDatabase(), path, std::filesystem::copy_options::overwrite_existing);
    c.panel.CD1FileName.set(path.string());
    c.database.LoadDataBase();
    return path.string();
}

void ControllerRig::loadBank(const std::vector<std::pair<int, std::string>>& slots,
                                 const std::string& name) {
    // The slot texts are written before BankName is set and comboGROUP runs, so they are already
    // in the section when the bank is loaded.
    for (const auto& [slot, text] : slots)
        settings.WriteSetting(name, std::to_string(slot), text);
    c.state.BankName = name;
    c.bank.comboGROUP();
}

void ControllerRig::typeFrequency(const std::string& tag) {
    c.panel.Text1.set(tag);
    c.entry.RXfreq();
}

} // namespace qlm::test
