#pragma once

#include <QPointer>
#include <QWidget>

namespace qlm::ui {

// The user guide, read-only in a window of its own beside the main window.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Brings the guide up, opening its window when none is open.
    static void showHelp(QWidget* parent);

private:
    explicit HelpWindow(QWidget* parent);

    static QPointer<HelpWindow> open_;
};

} // namespace qlm::ui
