#pragma once

#include <QFrame>

#include <vector>

namespace qlm::ui {

class BankCombo;
class PanelField;
class Session;

// Frame1, the right-hand keypad: the bank list, the keypad's display, the digit keys, ENTER and the
// command buttons.
class KeypadPanel : public QFrame {
    Q_OBJECT
public:
    KeypadPanel(QWidget* parent, Session& session);

    void sync();

private:
    void addDisplay(Session& session);
    void addKeys(Session& session);

    BankCombo* bankList_ = nullptr;
    std::vector<PanelField*> fields_;
};

} // namespace qlm::ui
