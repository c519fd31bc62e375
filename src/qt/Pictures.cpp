#include "qt/Pictures.h"

#include <QPainter>
#include <QSvgRenderer>

#include "panels/ControlIds.h"

// The pictures are compiled into the view's static library; register them before the first use,
// since a linker may drop the library's own registration.
static void RegisterPictures()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(pictures);
        return true;
    }();
    (void)registered;
}

namespace pendrel::qt {

namespace {

QString SvgOf(int resourceId)
{
    switch (resourceId) {
    case ResourceId::AppIcon: return QStringLiteral(":/icons/app.svg");
    case ResourceId::RedPowerIcon: return QStringLiteral(":/icons/red-power.svg");
    case ResourceId::GreenPowerIcon: return QStringLiteral(":/icons/green-power.svg");
    case ResourceId::LogoBitmap: return QStringLiteral(":/icons/logo.svg");
    case ResourceId::RedCrossIcon: return QStringLiteral(":/icons/red-cross.svg");
    case ResourceId::GreenCheckIcon: return QStringLiteral(":/icons/green-check.svg");
    case ResourceId::YellowBanIcon: return QStringLiteral(":/icons/yellow-ban.svg");
    default: return {};
    }
}

}  // namespace

QSize NaturalSizeOf(int resourceId)
{
    return resourceId == ResourceId::LogoBitmap ? QSize(254, 80) : QSize(32, 32);
}

QPixmap PictureOf(int resourceId, QSize size, qreal devicePixelRatio)
{
    RegisterPictures();
    const QString file = SvgOf(resourceId);
    if (file.isEmpty()) return {};
    if (size.isEmpty()) size = NaturalSizeOf(resourceId);
    QSvgRenderer renderer(file);
    if (!renderer.isValid()) return {};
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(PictureOf(ResourceId::AppIcon, QSize(side, side)));
    return icon;
}

}  // namespace pendrel::qt
