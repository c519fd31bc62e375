#include "qt/Pictures.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QResource>

#include "panels/ControlIds.h"

// The pictures are rendered from the SVGs at build time (src/qt/CMakeLists.txt), the icons a
// standard screen shows at start-up as raw pixels: no SVG renderer loads before the window shows,
// and nothing is decoded.

namespace pendrel::qt {

namespace {

struct Picture {
    int resourceId;
    const char* name;
};

constexpr Picture kPictures[] = {
    {ResourceId::AppIcon, "app"},
    {ResourceId::RedPowerIcon, "red-power"},
    {ResourceId::GreenPowerIcon, "green-power"},
    {ResourceId::LogoBitmap, "logo"},
    {ResourceId::RedCrossIcon, "red-cross"},
    {ResourceId::GreenCheckIcon, "green-check"},
    {ResourceId::YellowBanIcon, "yellow-ban"},
};

// The sizes rendered at build time: the application icon at the sizes of title bars, task bars
// and window switchers (larger ones come from the desktop entry's icon), the others at their
// natural size and twice that.
constexpr int kAppIconSides[] = {16, 24, 32, 48, 64};

const char* NameOf(int resourceId)
{
    for (const Picture& picture : kPictures)
        if (picture.resourceId == resourceId) return picture.name;
    return nullptr;
}

QString FileOf(const char* name, QSize pixels)
{
    return QStringLiteral(":/pictures/%1-%2x%3").arg(QLatin1String(name)).arg(pixels.width()).arg(pixels.height());
}

// A picture as the build stored it: raw RGBA pixels of the size its name gives, or a PNG.
QPixmap ReadPicture(const QString& name, QSize pixels)
{
    const QResource resource(name + QStringLiteral(".rgba"));
    if (!resource.isValid()) return ReadPng(name + QStringLiteral(".png"));
    const auto bytes = static_cast<qsizetype>(pixels.width()) * pixels.height() * 4;
    if (resource.compressionAlgorithm() != QResource::NoCompression || resource.size() != bytes) return {};
    const QImage image(resource.data(), pixels.width(), pixels.height(), pixels.width() * 4, QImage::Format_RGBA8888);
    return QPixmap::fromImage(image);  // a copy: the image only borrows the resource's bytes
}

// The smallest rendering at least `pixels` large, else the largest.
QSize RenderingFor(int resourceId, QSize pixels)
{
    if (resourceId == ResourceId::AppIcon) {
        for (int side : kAppIconSides)
            if (side >= pixels.width() && side >= pixels.height()) return {side, side};
        return {64, 64};
    }
    const QSize natural = NaturalSizeOf(resourceId);
    return natural.width() >= pixels.width() && natural.height() >= pixels.height() ? natural : natural * 2;
}

}  // namespace

QSize NaturalSizeOf(int resourceId)
{
    return resourceId == ResourceId::LogoBitmap ? QSize(254, 80) : QSize(32, 32);
}

QPixmap PictureOf(int resourceId, QSize size, qreal devicePixelRatio)
{
    const char* name = NameOf(resourceId);
    if (!name) return {};
    if (size.isEmpty()) size = NaturalSizeOf(resourceId);
    const QSize pixels = size * devicePixelRatio;
    const QSize rendering = RenderingFor(resourceId, pixels);
    QPixmap pixmap = ReadPicture(FileOf(name, rendering), rendering);
    if (pixmap.isNull()) return {};
    if (pixmap.size() != pixels)
        pixmap = pixmap.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QPixmap ReadPng(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int side : kAppIconSides) icon.addPixmap(ReadPicture(FileOf("app", {side, side}), {side, side}));
    return icon;
}

}  // namespace pendrel::qt
