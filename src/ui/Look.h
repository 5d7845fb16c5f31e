#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QFrame;
class QPainter;
class QRectF;
class QLineEdit;
class QWidget;

namespace qlm::ui {

struct Layout;

// The looks in one place: the colours and frames the layout names, the place of every control, and the
// colours of the windows QLM adds (the band chart, the board's lamps). Widgets and dialogs take their
// colours and frame styles from here.
class Look {
public:
    static inline const QColor kCyan{0, 255, 255};
    static inline const QColor kBlack{0, 0, 0};
    static inline const QColor kLightGrey{192, 192, 192};
    static inline const QColor kGrey{128, 128, 128};
    static inline const QColor kTeal{0, 128, 128};
    static inline const QColor kMaroon{128, 0, 0};
    static inline const QColor kWhite{255, 255, 255};

    // The activity window's band chart: the marks of the hits, the busy-time bars, the hour lines and
    // every second row's stripe.
    static inline const QColor kChartMark{0, 110, 160};
    static inline const QColor kChartBar{200, 120, 0};
    static inline const QColor kChartGrid{0, 0, 0, 40};
    static inline const QColor kChartStripe{0, 0, 0, 12};
    // The simulated board's lamps: lit while a data line is high, dark while it is low, and their rim.
    static inline const QColor kLampLit{0xff, 0x30, 0x30};
    static inline const QColor kLampDark{0x4a, 0x10, 0x10};
    static inline const QColor kLampRim{0x40, 0x40, 0x40};

    // Puts a control at its place and size in the layout table of its container, found by its object name.
    static void place(QWidget* widget, const Layout& layout);
    // The control's name for tests and for anyone driving the window from outside.
    static void name(QWidget* widget, const char* objectName, const QString& accessibleName);
    // A caption as a screen reader says it: no access-key ampersand, no trailing blanks.
    static QString spoken(const QString& caption);

    // Coloured text on a background, in enabled and disabled state alike.
    static void colours(QWidget* widget, const QColor& text, const QColor& background);
    // Only the text colour (WindowText): a caption on whatever lies behind it.
    static void textColour(QWidget* widget, const QColor& text);
    // Only the background (Window), filled.
    static void fill(QWidget* widget, const QColor& background);
    // A line edit's text and base only; its frame keeps the style's colours.
    static void boxColours(QLineEdit* box, const QColor& text, const QColor& base);
    // The light grey face of a window or dialog: its background and its buttons.
    static void greyFace(QWidget* widget);
    static void lcdField(QLineEdit* field, double points);
    // Light grey on black, disabled so that the operator cannot edit it.
    static void captionBox(QLineEdit* field);
    static void tealField(QLineEdit* field, const QFont& font);
    // Light grey background, the window-text colour, "MS Sans Serif" 8.25 bold.
    static void greyBar(QWidget* widget);

    static void panel3d(QFrame* frame, int lineWidth = 1); // raised bevel
    static void frame3d(QFrame* frame);                    // etched group frame
    static void plainFrame(QFrame* frame);
    static void lineBox(QFrame* frame);     // a plain line around, as the database panel's record bar
    static void styledPanel(QFrame* frame); // the style's own panel frame, as around the band chart

    // Paints a lamp of the simulated board's data lines into this square, lit (the line is high) or dark.
    static void paintLamp(QPainter& painter, const QRectF& square, bool lit);
};

} // namespace qlm::ui
