#pragma once

#include <QFrame>

#include <utility>
#include <vector>

class QCheckBox;

namespace qlm {
class CheckBox;
}

namespace qlm::ui {

class Session;

// Panel3D1: Use BANK, Use LOCKOUTS and Use PRIORITY. A click sets the check box on the front panel, whose
// click handler then runs.
class OptionBar : public QFrame {
    Q_OBJECT
public:
    OptionBar(QWidget* parent, Session& session);

    void sync();

private:
    std::vector<std::pair<QCheckBox*, const CheckBox*>> boxes_;
};

} // namespace qlm::ui
