/*
 * Builds the logo panel from three labels placed from the kLogo table and passes clicks on it to a
 * callback supplied by the owner. The constructor creates each label through logoLabel, which
 * names, colours and top-aligns it, then raises Label1 above the others and filters the mouse
 * presses of Label5 and label9a. mousePressEvent runs the callback for a left click that reaches
 * the panel, and eventFilter swallows presses and double clicks on the two filtered labels so they
 * never get that far.
 */
#include "ui/LogoPanel.h"

#include "ui/Fonts.h"
#include "ui/Layouts.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace qlm::ui {

namespace {

// The caption is both the shown text and, through Look::name, the accessible name, so "QLM " is
// read out as "QLM".
QLabel* logoLabel(QWidget* parent, const char* name, const QString& caption, const QFont& font,
                  const QColor& colour) {
    auto* label = new QLabel(caption, parent);
    Look::name(label, name, caption);
    label->setFont(font);
    Look::textColour(label, colour);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

LogoPanel::LogoPanel(QWidget* parent, std::function<void()> showAbout)
    : QFrame(parent), showAbout_(std::move(showAbout)) {
    Look::name(this, "SSPanel3", QStringLiteral("About QLM"));
    Look::panel3d(this);
    setCursor(Qt::PointingHandCursor);

    const QFont logo = Fonts::font(Fonts::Face::Casual, 25.5, false, true);
    auto* label1 =
        logoLabel(this, "Label1", QStringLiteral("QLM "),
                  Fonts::fitted(logo, QStringLiteral("QLM"), px(layout::kLogo.spot("Label1").width) - 2),
                  Look::kMaroon);
    Look::place(label1, layout::kLogo);

    auto* label5 = logoLabel(this, "Label5", QStringLiteral("4"),
                             Fonts::font(Fonts::Face::Casual, 15.75, true), Look::kMaroon);
    Look::fill(label5, Look::kLightGrey);
    Look::place(label5, layout::kLogo);

    auto* label9a = logoLabel(this, "label9a", QStringLiteral("dx"),
                              Fonts::font(Fonts::Face::Casual, 15.75, false, true), Look::kGrey);
    Look::place(label9a, layout::kLogo);

    // The substitute face sets the L lower than the layout's face did: "4" must not hide its foot.
    label1->raise();
    label5->installEventFilter(this);
    label9a->installEventFilter(this);
}

void LogoPanel::mousePressEvent(QMouseEvent* event) {
    // Label1 leaves its clicks to the panel, so both reach this place.
    if (event->button() == Qt::LeftButton && showAbout_)
        showAbout_();
}

bool LogoPanel::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the event, so a press on "4" or "dx" stops at the label; every other
    // event goes on to the base filter.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        return true;
    return QFrame::eventFilter(watched, event);
}

} // namespace qlm::ui
