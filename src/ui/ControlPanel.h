#pragma once

#include <QFrame>

#include <array>
#include <functional>
#include <vector>

namespace qlm::ui {

class PanelButton;
class Session;

// SSFrame1: tune down and up, SCAN, SEEK, LOCK, UN LOCK, the logo, the presets, MEMO SCAN and MEMO.
class ControlPanel : public QFrame {
    Q_OBJECT
public:
    ControlPanel(QWidget* parent, Session& session, std::function<void()> showAbout);

    void sync();

private:
    void syncPresetFonts();

    Session& session_;
    std::vector<PanelButton*> captioned_;
    std::array<PanelButton*, 10> presets_{}; // [0] is pre0BTN, [n] is preNBTN
};

} // namespace qlm::ui
