#pragma once

#include <QFrame>

#include <functional>

class QLabel;

namespace qlm::ui {

// The logo SSPanel3: "QLM ", "4" and "dx". A click on the panel's face or on Label1 shows the About
// box; Label5 and label9a take their clicks and do nothing.
class LogoPanel : public QFrame {
    Q_OBJECT
public:
    LogoPanel(QWidget* parent, std::function<void()> showAbout);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> showAbout_;
};

} // namespace qlm::ui
