#pragma once

#include <QFrame>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace qlm::ui {

class Session;

// The database panel SSFrame3: steps through the frequency table, edits the current record in its three
// bound boxes, and adds, deletes, tunes and loads. The main window places it at 6840, 0 and hides it at
// start; it follows the table by itself whenever the session reports a change.
class DatabasePanelWidget : public QFrame {
    Q_OBJECT
public:
    DatabasePanelWidget(Session& session, QWidget* parent);

    // Mirrors the table's bound boxes and lockout mark; only what differs is set, with signals blocked.
    void sync();

private:
    void buildNavigationBar(QWidget* box);
    void buildBoxes(QWidget* box);
    void buildButtons(QWidget* box);
    QToolButton* navButton(QWidget* bar, const char* name, const QString& accessibleName, int direction,
                           bool toEnd, const std::function<void()>& action);
    QLineEdit* boundBox(QWidget* box, const char* name, const QString& label, int top,
                        const std::function<void(std::string)>& edit);
    QPushButton* button(QWidget* box, const char* name, const QString& caption, int left, int top,
                        const std::function<void()>& action);

    Session& session_;
    QLineEdit* code_ = nullptr;
    QLineEdit* tag_ = nullptr;
    QLineEdit* id_ = nullptr;
    QCheckBox* lockOut_ = nullptr;
};

} // namespace qlm::ui
