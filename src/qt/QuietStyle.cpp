/*
 * Installs a proxy over the application's current style that answers requests for the two toolbar
 * extension icons itself and passes other icons to the base style. Its answer is an icon whose
 * engine holds just a name; the first paint, size or null query goes through Loaded, which reads
 * the PNGs and keeps them for later calls.
 */
#include "qt/QuietStyle.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QPixmap>
#include <QPainter>
#include <QProxyStyle>

#include <utility>

#include "qt/Pictures.h"

namespace pendrel::qt {

namespace {

// Qt's own pictures of a toolbar's extension button, read when first drawn: the menu bar makes
// that button at start-up, but shows it only when the menus do not fit.
class ExtensionIconEngine final : public QIconEngine {
public:
    explicit ExtensionIconEngine(QString name) : name_(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Loaded().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded().availableSizes(mode, state);
    }
    // Even this query reads the pictures, because whether the icon is null depends on what was
    // found.
    bool isNull() override { return Loaded().isNull(); }
    // A clone copies the name and whatever has been read; one made before the first read loads its
    // own pictures later.
    QIconEngine* clone() const override { return new ExtensionIconEngine(*this); }

private:
    const QIcon& Loaded()
    {
        if (!read_) {
            // Set before reading, so pictures that cannot be read leave a null icon and are not
            // tried again on every paint.
            read_ = true;
            // At the sizes Qt has them.
            const QList<int> sides = name_ == QStringLiteral("v") ? QList<int>{5, 10, 20} : QList<int>{8, 16, 32};
            for (int side : sides) {
                const QPixmap pixmap = ReadPng(
                    QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-%1-%2.png").arg(name_).arg(side));
                // A missing size is skipped and the others still serve.
                if (!pixmap.isNull()) icon_.addPixmap(pixmap);
            }
        }
        return icon_;
    }

    QString name_;
    bool read_ = false;
    QIcon icon_;
};

class QuietStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override
    {
        const bool rtl = QApplication::layoutDirection() == Qt::RightToLeft;
        QString name;
        if (icon == SP_ToolBarHorizontalExtensionButton) name = rtl ? QStringLiteral("h-rtl") : QStringLiteral("h");
        if (icon == SP_ToolBarVerticalExtensionButton) name = QStringLiteral("v");
        if (name.isEmpty()) return QProxyStyle::standardIcon(icon, option, widget);
        // The QIcon owns the engine; nothing is read here.
        return QIcon(new ExtensionIconEngine(name));
    }
};

}  // namespace

// Given a name, the proxy creates a base style of its own; the application takes ownership of the
// proxy.
void UseQuietStyle()
{
    // The same style the application would have chosen, from the same factory.
    QApplication::setStyle(new QuietStyle(QApplication::style()->name()));
}

}  // namespace pendrel::qt
