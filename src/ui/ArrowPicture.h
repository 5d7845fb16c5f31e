#pragma once

#include <QIcon>

namespace qlm::ui {

// The pictures of the tune buttons: a double arrow pointing down the band, and its mirror.
class ArrowPicture {
public:
    enum class Direction { Down, Up };
    static QIcon icon(Direction direction);
    static constexpr int kSize = 40; // pixels, inside a 65-pixel button
};

} // namespace qlm::ui
