/*
 * Builds the dialogs' fonts from ordered lists of family names: each public maker passes its list
 * to make, which names the font after the first installed family found by firstInstalled and then
 * sets size, weight and slant.
 */
#include "ui/DialogFaces.h"

#include <QFontDatabase>

namespace qlm::ui::faces {

namespace {
QFont make(const QStringList& families, double points, bool bold, bool italic) {
    QFont font(firstInstalled(families));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
} // namespace

// Families are tried in list order; when none is installed, or the list is empty, the system's
// general face is used.
QString firstInstalled(const QStringList& families) {
    for (const auto& family : families)
        if (QFontDatabase::hasFamily(family))
            return family;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont sansSerif(double points, bool bold) { return make({"DejaVu Sans"}, points, bold, false); }

QFont serif(double points, bool bold, bool italic) {
    return make({"Nimbus Roman", "DejaVu Serif"}, points, bold, italic);
}

QFont display(double points) { return make({"URW Bookman", "DejaVu Serif"}, points, true, false); }

QFont monospace(double points) {
    QFont font = make({"DejaVu Sans Mono"}, points, false, false);
    // The style hint lets Qt's font matching prefer a fixed-pitch face if the named family is
    // replaced.
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace qlm::ui::faces
