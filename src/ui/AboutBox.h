#pragma once

#include <QDialog>
#include <QPointer>

class QFrame;

namespace qlm::ui {

// The About box: names the product and its version, and closes itself 20 seconds after it was made, or
// at once on a click on the two thin strips of its face above and below the panel.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    // Shows the one About box without blocking; a box still open is brought to the front, its time running
    // on.
    static void showAbout(QWidget* mainWindow);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    explicit AboutBox(QWidget* mainWindow);
    void buildPanel();

    static QPointer<AboutBox> open_;
    QPointer<QWidget> mainWindow_;
    QFrame* panel_ = nullptr;
};

} // namespace qlm::ui
