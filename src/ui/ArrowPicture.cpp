#include "ui/ArrowPicture.h"

#include "ui/Look.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qlm::ui {

QIcon ArrowPicture::icon(Direction direction) {
    // Drawn at twice the size, so that a high-DPI screen gets a sharp picture too.
    constexpr int kScale = 2;
    QPixmap pixmap(kSize * kScale, kSize * kScale);
    pixmap.setDevicePixelRatio(kScale);
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (direction == Direction::Up) {
        painter.translate(kSize, 0);
        painter.scale(-1, 1);
    }
    // Two triangles pointing left, as on a radio's down key.
    QPainterPath path;
    for (const double tip : {4.0, 19.0}) {
        path.moveTo(tip, kSize / 2.0);
        path.lineTo(tip + 17, 7);
        path.lineTo(tip + 17, kSize - 7);
        path.closeSubpath();
    }
    painter.translate(1.5, 1.5);
    painter.fillPath(path, Look::kGrey); // a shadow below and to the right
    painter.translate(-1.5, -1.5);
    painter.fillPath(path, Look::kMaroon);
    painter.setPen(QPen(Look::kBlack, 1));
    painter.drawPath(path);
    painter.end();
    return QIcon(pixmap);
}

} // namespace qlm::ui
