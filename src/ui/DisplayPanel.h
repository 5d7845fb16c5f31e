#pragma once

#include <QFrame>

#include <vector>

namespace qlm::ui {

class PanelField;
class Session;

// Panel3D2, the radio's display: frequency, channel, ID, status line, the frequency set and the lock state
// of the bank slot, each under its caption box.
class DisplayPanel : public QFrame {
    Q_OBJECT
public:
    DisplayPanel(QWidget* parent, Session& session);

    void sync();

private:
    std::vector<PanelField*> fields_;
};

} // namespace qlm::ui
