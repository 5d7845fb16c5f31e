#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QFrame;
class QLineEdit;
class QWidget;

namespace qlm::ui {

// The looks the layout names, in one place: colours, frames and the place of every control.
class Look {
public:
    static inline const QColor kCyan{0, 255, 255};
    static inline const QColor kBlack{0, 0, 0};
    static inline const QColor kLightGrey{192, 192, 192};
    static inline const QColor kGrey{128, 128, 128};
    static inline const QColor kTeal{0, 128, 128};
    static inline const QColor kMaroon{128, 0, 0};

    // Puts a control at its place and size in twips, in its container's client area.
    static void place(QWidget* widget, int left, int top, int width, int height);
    // The control's name for tests and for anyone driving the window from outside.
    static void name(QWidget* widget, const char* objectName, const QString& accessibleName);
    // A caption as a screen reader says it: no access-key ampersand, no trailing blanks.
    static QString spoken(const QString& caption);

    // Coloured text on a background, in enabled and disabled state alike.
    static void colours(QWidget* widget, const QColor& text, const QColor& background);
    static void lcdField(QLineEdit* field, double points);
    // Light grey on black, disabled so that the operator cannot edit it.
    static void captionBox(QLineEdit* field);
    static void tealField(QLineEdit* field, const QFont& font);
    // Light grey background, the window-text colour, "MS Sans Serif" 8.25 bold.
    static void greyBar(QWidget* widget);

    static void panel3d(QFrame* frame); // raised bevel
    static void frame3d(QFrame* frame); // etched group frame
    static void plainFrame(QFrame* frame);
};

} // namespace qlm::ui
