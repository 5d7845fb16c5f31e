#pragma once

#include <QComboBox>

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
    bool sameEntries() const;

    Session& session_;
    BankList& list_;
};

} // namespace qlm::ui
