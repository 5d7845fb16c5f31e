/*
 * Builds the radio's display panel: caption boxes and PanelFields, each field bound to one text
 * field of the controller's front panel and placed from the display layout. sync refreshes every
 * field kept in fields_. Enter in the frequency or channel field presses the matching controller
 * button.
 */
#include "ui/DisplayPanel.h"

#include "runtime/Session.h"
#include "shell/Controller.h"
#include "ui/Fonts.h"
#include "ui/Layouts.h"
#include "ui/Look.h"
#include "ui/PanelField.h"

namespace qlm::ui {

namespace {

// Caption boxes are plain line edits placed from the same layout as the fields, but they are not
// kept in fields_, so sync never touches them.
void captionBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QLineEdit(QString::fromLatin1(caption), parent);
    Look::name(box, name, box->text());
    Look::captionBox(box);
    // A text box draws its text at the top, so the field below may cover the box's lower edge.
    box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Look::place(box, layout::kDisplay);
}

} // namespace

DisplayPanel::DisplayPanel(QWidget* parent, Session& session) : QFrame(parent) {
    Look::name(this, "Panel3D2", QStringLiteral("Display"));
    Look::panel3d(this);
    Look::colours(this, Look::kLightGrey, Look::kBlack);
    Controller& c = session.controller();
    FrontPanel& panel = c.panel();

    // Every field made here goes into fields_, so sync refreshes it along with the rest.
    auto field = [&](const char* name, const char* spoken, TextField& text) {
        auto* f = new PanelField(this, session, text);
        Look::name(f, name, QString::fromLatin1(spoken));
        Look::place(f, layout::kDisplay);
        fields_.push_back(f);
        return f;
    };

    captionBox(this, "Text5", "MEGAHERTZ");
    auto* text1 = field("Text1", "MEGAHERTZ", panel.Text1);
    Look::lcdField(text1, 27.75);
    // The lambda runs on Enter, long after the constructor returns; capturing c by reference is
    // sound because c names the session's controller, not a local object.
    text1->onEnter([&c] { c.press(Controller::Button::FrequencyEnter); });

    captionBox(this, "Text6", "CHANNEL");
    auto* text2 = field("Text2", "CHANNEL", panel.Text2);
    Look::lcdField(text2, 27.75);
    text2->onEnter([&c] { c.press(Controller::Button::ChannelEnter); });

    auto* text3 = field("Text3", "CHANNEL ID", panel.Text3);
    Look::lcdField(text3, 27.75);
    // Among the display's fields, only the ID field is drawn without a frame.
    text3->setFrame(false);

    captionBox(this, "Text7", "FREQUENCY SET");
    auto* text9 = field("Text9", "FREQUENCY SET", panel.Text9);
    Look::tealField(text9, Fonts::font(Fonts::Face::Sans, 12, true));
    text9->showEnd();

    auto* text12 = field("Text12", "STATUS", panel.Text12);
    Look::lcdField(text12, 19.5);

    captionBox(this, "Text13", "STATION L/O");
    auto* text14 = field("Text14", "STATION L/O", panel.Text14);
    Look::tealField(text14, Fonts::lcd(10.5));
}

void DisplayPanel::sync() {
    for (auto* f : fields_)
        f->sync();
}

} // namespace qlm::ui
