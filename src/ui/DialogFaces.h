#pragma once

#include <QFont>
#include <QStringList>

// The layout names faces of another platform; these are free faces of similar style from Debian's font
// packages, each with a fallback that is always installed.
namespace qlm::ui::faces {

// The first of these families that is installed, else the system's general face.
QString firstInstalled(const QStringList& families);

// "MS Sans Serif": DejaVu Sans.
QFont sansSerif(double points, bool bold);
// "Times New Roman": Nimbus Roman, a Times clone, else DejaVu Serif.
QFont serif(double points, bool bold, bool italic);
// "Frit-Qat", a display face: URW Bookman Demi, else DejaVu Serif.
QFont display(double points);
// The help text: DejaVu Sans Mono, so its tables line up.
QFont monospace(double points);

} // namespace qlm::ui::faces
