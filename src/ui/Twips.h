#pragma once

#include <QRect>
#include <QSize>

// The layout is drawn in twips: 15 twips to a pixel at 96 dpi. Qt's high-DPI scaling does the rest.
namespace qlm::ui {

// Rounds to the nearest pixel on both sides of zero: the keypad frame stands at -105.
constexpr int px(int twips) { return twips >= 0 ? (twips + 7) / 15 : -((7 - twips) / 15); }
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}
inline QSize twipsSize(int width, int height) { return QSize(px(width), px(height)); }

} // namespace qlm::ui
