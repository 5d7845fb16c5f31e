/*
 * Turns the layout tables and a fixed set of colours into widget geometry, names and palettes.
 * place finds a control's spot by its object name, so name or setObjectName must run before it,
 * and a name the table lacks makes Layout::spot throw. The colour helpers copy the widget's
 * palette, change only some roles and set it back, so untouched roles keep what the widget had;
 * colours, fill and greyBar also turn on background filling, which the other palette helpers leave
 * as it is. The field and frame helpers pair these with a font or a frame style, and paintLamp
 * draws one lamp with a painter the caller owns.
 */
#include "ui/Look.h"

#include "ui/Fonts.h"
#include "ui/Layouts.h"
#include "ui/Twips.h"

#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QWidget>

namespace qlm::ui {

void Look::place(QWidget* widget, const Layout& layout) {
    // A control without an object name, or one missing from this layout, makes spot throw; for
    // Label5 in kLogo the rectangle is 360, 360, 255 x 375 twips.
    const Spot& s = layout.spot(widget->objectName().toStdString());
    widget->setGeometry(twipsRect(s.left, s.top, s.width, s.height));
}

void Look::name(QWidget* widget, const char* objectName, const QString& accessibleName) {
    widget->setObjectName(QString::fromLatin1(objectName));
    // The accessible name is the caption without its access-key ampersand, so "E&XIT" becomes
    // "EXIT".
    widget->setAccessibleName(spoken(accessibleName));
}

QString Look::spoken(const QString& caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" stands for one ampersand; a single one marks the access key.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    // trimmed drops blanks at both ends, so "QLM " is spoken as "QLM".
    return text.trimmed();
}

void Look::colours(QWidget* widget, const QColor& text, const QColor& background) {
    QPalette p = widget->palette();
    // All three groups get the same colours, so a disabled field such as a caption box keeps them
    // instead of the style's greyed ones.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Base, background);
        p.setColor(group, QPalette::Window, background);
        p.setColor(group, QPalette::Button, background);
    }
    widget->setPalette(p);
    // Without auto fill the Window colour set above would not be painted behind the widget.
    widget->setAutoFillBackground(true);
}

void Look::textColour(QWidget* widget, const QColor& text) {
    QPalette p = widget->palette();
    // Without a group argument setColor changes the role in every group, so the text colour holds
    // when disabled too.
    p.setColor(QPalette::WindowText, text);
    widget->setPalette(p);
}

void Look::fill(QWidget* widget, const QColor& background) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, background);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void Look::boxColours(QLineEdit* box, const QColor& text, const QColor& base) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    box->setPalette(p);
}

void Look::greyFace(QWidget* widget) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, kLightGrey);
    p.setColor(QPalette::Button, kLightGrey);
    widget->setPalette(p);
}

void Look::lcdField(QLineEdit* field, double points) {
    colours(field, kCyan, kBlack);
    field->setFont(Fonts::lcd(points));
}

void Look::captionBox(QLineEdit* field) {
    colours(field, kLightGrey, kBlack);
    field->setFont(Fonts::font(Fonts::Face::Sans, 8.25, true));
    // Disabling comes after colours, which already set the Disabled group, so the box still shows
    // light grey on black.
    field->setEnabled(false);
}

void Look::tealField(QLineEdit* field, const QFont& font) {
    colours(field, kTeal, kBlack);
    field->setFont(font);
}

void Look::greyBar(QWidget* widget) {
    greyFace(widget);
    // greyFace only sets palette roles; the fill is what makes the grey background show.
    widget->setAutoFillBackground(true);
    widget->setFont(Fonts::font(Fonts::Face::Sans, 8.25, true));
}

void Look::panel3d(QFrame* frame, int lineWidth) {
    frame->setAutoFillBackground(true);
    // The raised bevel is drawn lineWidth pixels wide, one unless the caller asks for more.
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(lineWidth);
}

void Look::frame3d(QFrame* frame) {
    frame->setAutoFillBackground(true);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setLineWidth(1);
    frame->setMidLineWidth(0);
}

void Look::plainFrame(QFrame* frame) {
    frame->setAutoFillBackground(true);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setLineWidth(1);
}

void Look::lineBox(QFrame* frame) { frame->setFrameStyle(QFrame::Box | QFrame::Plain); }

void Look::styledPanel(QFrame* frame) { frame->setFrameShape(QFrame::StyledPanel); }

void Look::paintLamp(QPainter& painter, const QRectF& square, bool lit) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kLampRim, 1.0));
    painter.setBrush(lit ? kLampLit : kLampDark);
    // Inset by half a pixel so the one-pixel antialiased rim, centred on the ellipse's edge, stays
    // inside the square.
    painter.drawEllipse(square.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace qlm::ui
