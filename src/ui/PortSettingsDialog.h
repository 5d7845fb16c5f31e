#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace qlm::ui {

class Session;

// The port settings dialog CONFIG: LPT1 or LPT2, applied by OK, and the scan time, which applies at once.
// It is made once and only shown and hidden; OK is the only way to hide it, so it has no close box and
// Escape does nothing.
class PortSettingsDialog : public QDialog {
    Q_OBJECT
public:
    PortSettingsDialog(Session& session, QWidget* parent);

    // Shows the dialog without blocking the main window; when it is open already, brings it to the front.
    void showDialog();
    // Mirrors the port choice and the scan time of the front panel.
    void sync();

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPortFrame();
    void buildScanFrame();

    Session& session_;
    QLabel* portLabel_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QButtonGroup* ports_ = nullptr;
    QScrollBar* scanTime_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace qlm::ui
