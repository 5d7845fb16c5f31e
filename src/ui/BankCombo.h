#pragma once

#include <QComboBox>

#include <string>
#include <vector>

namespace qlm {
class BankList;
}

namespace qlm::ui {

class Session;

// The bank list Combo1. A pick by the operator selects the slot on the front panel, which runs the
// selection handler (a pick of the slot already selected included); what the operator types goes to its
// text field.
class BankCombo : public QComboBox {
    Q_OBJECT
public:
    BankCombo(QWidget* parent, Session& session, BankList& list);

    void sync();

private:
    Session& session_;
    BankList& list_;
    // The entries as last put into the box: comparing these costs no conversion of 100 texts per sync.
    std::vector<std::string> shownEntries_;
    std::string shownEdit_;
    bool edited_ = true; // the box's edit text may differ from shownEdit_
};

} // namespace qlm::ui
