#include "qt/QuietStyle.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QProxyStyle>

namespace pendrel::qt {

namespace {

QPixmap ReadPng(const QString& file)
{
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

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
        QIcon result;
        // Qt's own pictures of the button, at the sizes Qt has them.
        const QList<int> sides = name == QStringLiteral("v") ? QList<int>{5, 10, 20} : QList<int>{8, 16, 32};
        for (int side : sides) {
            const QPixmap pixmap = ReadPng(
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-%1-%2.png").arg(name).arg(side));
            if (!pixmap.isNull()) result.addPixmap(pixmap);
        }
        return result.isNull() ? QProxyStyle::standardIcon(icon, option, widget) : result;
    }
};

}  // namespace

void UseQuietStyle()
{
    // The same style the application would have chosen, from the same factory.
    QApplication::setStyle(new QuietStyle(QApplication::style()->name()));
}

}  // namespace pendrel::qt
