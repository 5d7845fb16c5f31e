#pragma once

#include <QFrame>

#include <vector>

class QRadioButton;

namespace qlm::ui {

class PanelButton;
class PanelField;
class Session;

// SSFrame2, below the normal view: the TX frequency, the split state, NORMAL or S P L I T, and the TX/RX
// button.
class SplitPanel : public QFrame {
    Q_OBJECT
public:
    SplitPanel(QWidget* parent, Session& session);

    void sync();

private:
    Session& session_;
    std::vector<PanelField*> fields_;
    QRadioButton* normal_ = nullptr;
    QRadioButton* split_ = nullptr;
    PanelButton* transmit_ = nullptr;
};

} // namespace qlm::ui
