#include "ui/Fonts.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace qlm::ui {

namespace {

constexpr std::size_t kFaces = 6;

// QFontInfo names the foundry after the family ("Z003 [urw]"); only the family counts here.
bool installed(const QString& family) {
    QFont probe(family);
    probe.setStyleStrategy(QFont::NoFontMerging);
    const QString got = QFontInfo(probe).family().section(QStringLiteral(" ["), 0, 0);
    return got.compare(family, Qt::CaseInsensitive) == 0;
}

QString resolve(Fonts::Face face) {
    for (const QString& family : Fonts::candidates(face))
        if (installed(family))
            return family;
    return {};
}

} // namespace

QStringList Fonts::candidates(Face face) {
    switch (face) {
    case Face::Lcd:
        return {QStringLiteral("DSEG14 Classic"), QStringLiteral("DejaVu Sans Mono")};
    case Face::Sans:
        return {QStringLiteral("DejaVu Sans"), QStringLiteral("Nimbus Sans")};
    case Face::Serif:
        return {QStringLiteral("Nimbus Roman"), QStringLiteral("DejaVu Serif")};
    case Face::Casual:
        return {QStringLiteral("Z003"), QStringLiteral("DejaVu Serif")};
    case Face::Display:
        return {QStringLiteral("URW Bookman"), QStringLiteral("DejaVu Serif")};
    case Face::Mono:
        return {QStringLiteral("DejaVu Sans Mono")};
    }
    return {};
}

QString Fonts::family(Face face) {
    // Resolved once: the installed fonts do not change while the program runs.
    static std::array<std::optional<QString>, kFaces> chosen;
    auto& slot = chosen[static_cast<std::size_t>(face)];
    if (!slot)
        slot = resolve(face);
    return *slot;
}

QFont Fonts::font(Face face, double points, bool bold, bool italic) {
    QFont f;
    const QString name = family(face);
    if (!name.isEmpty())
        f.setFamily(name);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

int Fonts::lcdStretch() {
    static const int stretch = [] {
        // "27.405" must fit the frequency field: 1356 twips wide at 27.75 points, less its frame and
        // margins, leaves about 2.1 times the font's pixel size.
        constexpr double kTagWidthInEm = 2.1;
        QFont f = font(Face::Lcd, 27.75, true);
        const QFontMetricsF metrics(f);
        const double em = QFontInfo(f).pixelSize();
        const double width = metrics.horizontalAdvance(QStringLiteral("27.405"));
        if (em <= 0 || width <= 0)
            return 100;
        return std::clamp(static_cast<int>(std::floor(100.0 * kTagWidthInEm * em / width)), 40, 100);
    }();
    return stretch;
}

QFont Fonts::fitted(QFont font, const QString& text, int width) {
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural > width && natural > 0)
        font.setStretch(std::clamp(static_cast<int>(std::floor(100.0 * width / natural)), 40, 100));
    return font;
}

QFont Fonts::lcd(double points) {
    QFont f = font(Face::Lcd, points, true);
    f.setStretch(lcdStretch());
    // DSEG's blank is a fifth of a digit wide; on an LCD a blank is an unlit digit.
    const QFontMetricsF metrics(f);
    const double gap =
        metrics.horizontalAdvance(QLatin1Char('0')) - metrics.horizontalAdvance(QLatin1Char(' '));
    if (gap > 0)
        f.setWordSpacing(gap);
    return f;
}

} // namespace qlm::ui
