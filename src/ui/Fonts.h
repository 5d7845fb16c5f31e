#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace qlm::ui {

// The faces the layout names, mapped to fonts that Debian ships. Each face has candidates in order of
// likeness; the first one the font system really provides (checked with QFontInfo) wins, and when none
// does the application's default face stands in, so the window always opens.
class Fonts {
public:
    enum class Face {
        Lcd,     // "LCD": the 14-segment DSEG14 Classic
        Sans,    // "MS Sans Serif"
        Serif,   // "Times New Roman"
        Casual,  // "DomCasual", the logo
        Display, // "Frit-Qat", the About box's title
        Mono,    // the help text, so its tables line up
    };

    static QFont font(Face face, double points, bool bold = false, bool italic = false);
    // The LCD face as the display fields use it: bold, and condensed so that a frequency tag fits the
    // frequency field, as the layout's narrow LCD face did.
    static QFont lcd(double points);
    // The font condensed as far as needed for text to fit width pixels; a substitute face may run wider
    // than the face the layout was drawn with.
    static QFont fitted(QFont font, const QString& text, int width);

    static QStringList candidates(Face face);
    // The family chosen for the face, or an empty string when no candidate is installed.
    static QString family(Face face);
    static int lcdStretch();
};

} // namespace qlm::ui
