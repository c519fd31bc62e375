#pragma once
// The program's pictures by resource id, rendered at build time and compiled in.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace pendrel::qt {

// The picture of icon or bitmap `resourceId` at `size` device-independent pixels (the bitmap's
// own size when `size` is empty); a null pixmap for 0 or an unknown id.
QPixmap PictureOf(int resourceId, QSize size = {}, qreal devicePixelRatio = 1.0);
// The application icon at every size a window manager may ask for.
QIcon ApplicationIcon();
// The natural size of a picture: 32x32 for icons, 254x80 for the logo.
QSize NaturalSizeOf(int resourceId);
// A PNG file or resource, read as PNG only: a reader left to recognise the format loads every
// image plugin first. A null pixmap when it cannot be read.
QPixmap ReadPng(const QString& file);

}  // namespace pendrel::qt
