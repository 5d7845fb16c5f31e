/*
 * Builds and shows a single non-modal About dialog. showAbout keeps the one instance in the
 * guarded static open_. The box deletes itself on close, which nulls open_, so the next call
 * builds a fresh box. The constructor lays out a fixed-size grey face holding a raised panel with
 * a picture and four centred labels, then starts a one-shot timer that closes the box. A mouse
 * press outside the panel closes the box and brings the main window forward.
 */
#include "ui/AboutBox.h"

#include "ui/Fonts.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace qlm::ui {

namespace {
// Counted from construction; showAbout on a box already open does not restart this.
constexpr int kLifetimeMs = 20000;

// Makes one centred label on the panel with its own font and text colour over the panel's light
// grey. The panel is its parent and owns it, so the caller may drop the returned pointer.
QLabel* line(QWidget* panel, const char* name, const QString& text, const QRect& place, const QFont& font,
             const QColor& colour) {
    auto* label = new QLabel(text, panel);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    Look::fill(label, Look::kLightGrey);
    Look::textColour(label, colour);
    return label;
}
} // namespace

// Guarded pointer that goes null once the box is deleted, which is how showAbout knows to build a
// new one.
QPointer<AboutBox> AboutBox::open_;

void AboutBox::showAbout(QWidget* mainWindow) {
    // The main window is the dialog's parent, so the box stays tied to it.
    if (!open_)
        open_ = new AboutBox(mainWindow);
    open_->show();
    open_->raise();
    open_->activateWindow();
}

AboutBox::AboutBox(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mainWindow_(mainWindow) {
    setObjectName("AboutQLM");
    // Closing deletes the box, so the timer and all child widgets go with it and open_ is cleared.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("About QLM 4.0");
    setAccessibleName("About QLM 4.0");
    setFixedSize(twipsSize(7320, 1995));
    setFont(Fonts::font(Fonts::Face::Sans, 8.25, true));
    Look::fill(this, Look::kGrey);
    move(px(1245), px(1680));

    buildPanel();

    // The box's time starts when it is made; showing it again does not restart it.
    auto* timer = new QTimer(this);
    timer->setObjectName("Timer1");
    timer->setSingleShot(true);
    timer->setInterval(kLifetimeMs);
    // Connected to close rather than hide so that the timeout also deletes the box.
    connect(timer, &QTimer::timeout, this, &QDialog::close);
    timer->start();
}

void AboutBox::buildPanel() {
    panel_ = new QFrame(this);
    panel_->setObjectName("Panel3D1");
    panel_->setGeometry(twipsRect(0, 30, 7335, 1935));
    Look::panel3d(panel_, 2);
    Look::fill(panel_, Look::kLightGrey);

    auto* image = new QLabel(panel_);
    image->setObjectName("Image1");
    image->setAccessibleName("QLM icon");
    image->setGeometry(twipsRect(600, 240, 480, 480));
    image->setPixmap(QIcon(":/qlm.svg").pixmap(image->size()));

    line(panel_, "Label1", "QLM Tuner Control", twipsRect(1080, 240, 5436, 540),
         Fonts::font(Fonts::Face::Display, 18, true), Look::kMaroon);
    line(panel_, "Label2", "Version 4.0 for 27 MHz PLL radios", twipsRect(732, 780, 6336, 276),
         Fonts::font(Fonts::Face::Display, 13.5, true), Look::kMaroon);
    line(panel_, "Label3", "Tuner board on the parallel port", twipsRect(1560, 1164, 4092, 252),
         Fonts::font(Fonts::Face::Sans, 8.25, true), Look::kBlack);
    line(panel_, "Label4", "Tune, scan and remember the band", twipsRect(480, 1440, 6492, 372),
         Fonts::font(Fonts::Face::Serif, 13.5, true, true), Look::kBlack);
}

// Only the face's own strips close the box; a click on the panel or its labels reaches here too, and is
// passed over.
void AboutBox::mousePressEvent(QMouseEvent* event) {
    // panel_ is a direct child, so its geometry is in the dialog's coordinates, the same as the
    // event position.
    if (panel_->geometry().contains(event->position().toPoint())) {
        event->accept();
        return;
    }
    // Copied before close(), which schedules this box's deletion, so the main window is reached
    // afterwards without going through the box.
    const QPointer<QWidget> mainWindow = mainWindow_;
    close();
    if (mainWindow) {
        mainWindow->show();
        mainWindow->raise();
        mainWindow->activateWindow();
    }
}

} // namespace qlm::ui
