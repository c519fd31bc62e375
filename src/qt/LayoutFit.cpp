#include "qt/LayoutFit.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <limits>
#include <qdrawutil.h>

#include "app/TextFit.h"
#include "panels/ControlIds.h"

namespace pendrel::qt {

namespace {

// Qt's styles draw a group box's frame below its title; the template places its controls for a
// frame whose top line runs through the middle of the title, as Windows draws it. This style draws
// that frame (etched, as a Windows group box) and leaves the title to the style underneath.
class TitleOnLineStyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        QRect r = QProxyStyle::subControlRect(control, option, part, widget);
        if (control != CC_GroupBox) return r;
        const QRect title = QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget);
        if (part == SC_GroupBoxLabel && r.left() <= option->rect.left()) {
            r.translate(option->fontMetrics.averageCharWidth(), 0);  // clear of the frame's corner
        } else if (part == SC_GroupBoxFrame) {
            r = option->rect;
            if (!title.isEmpty()) r.setTop(title.center().y());
        }
        return r;
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || !box) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        painter->save();
        QRegion around(option->rect);
        const QRect title = subControlRect(control, option, SC_GroupBoxLabel, widget);
        if (!title.isEmpty()) around -= title.adjusted(-2, 0, 2, 0);
        painter->setClipRegion(around);
        qDrawShadeRect(painter, subControlRect(control, option, SC_GroupBoxFrame, widget), option->palette, true, 1, 0);
        painter->restore();
        QStyleOptionGroupBox titleOnly(*box);
        titleOnly.subControls &= ~SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(control, &titleOnly, painter, widget);
    }
};

}  // namespace

QRect FittedBox(const ControlTemplate& t, const DialogBaseUnits& base, QRect box)
{
    if (t.kind == ControlKind::PushButton) {
        // A Windows push button draws its face a little inside its rectangle, so buttons whose
        // rectangles meet (Read and Write) still stand apart and end within the frame above them.
        const int inset = ToPixels(base, 1, 0, 0, 0).left();
        return box.adjusted(inset, 0, -inset, 0);
    }
    // The serial label may grow to the left, by the rule every view shares.
    const DialogUnitBox text = TextBoxOf(t);
    if (text.x < t.x) box.setLeft(ToPixels(base, text.x, 0, 0, 0).left());
    return box;
}

void FitTextsToOneSize(const QList<QLabel*>& labels)
{
    if (labels.isEmpty()) return;
    QFont font = labels.front()->font();
    const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    int narrowest = std::numeric_limits<int>::max();
    for (const QLabel* label : labels) narrowest = std::min(narrowest, label->contentsRect().width());
    // How far the text that overruns its box most does so, counted from the narrowest box: a width
    // that fits `narrowest` when every text fits its own box.
    const auto overrun = [&](const auto& widthOf) {
        int most = std::numeric_limits<int>::min();
        for (const QLabel* label : labels) most = std::max(most, widthOf(label->text()) - label->contentsRect().width());
        return narrowest + most;
    };
    const auto drawnAt = [&](int pixelSize) {
        QFont at = font;
        at.setPixelSize(pixelSize);
        const QFontMetrics metrics(at);
        return overrun([&](const QString& text) { return metrics.horizontalAdvance(text); });
    };
    const int full = drawnAt(size);  // as the labels draw it; most texts fit as they are
    if (full <= narrowest) return;
    // A font opened at a new size costs the font matching and the face's set-up all over again,
    // so the smaller sizes are tried on a copy of the face that the labels' font found, resized,
    // and only the size chosen is opened and measured as the labels will draw it (kerning and
    // ligatures can only narrow a text).
    QRawFont face = QRawFont::fromFont(font);
    const auto outlinedAt = [&](int pixelSize) {
        if (pixelSize == size) return full;
        if (!face.isValid()) return drawnAt(pixelSize);
        face.setPixelSize(pixelSize);
        return overrun([&](const QString& text) {
            qreal advance = 0;
            const QList<quint32> glyphs = face.glyphIndexesForString(text);
            for (const QPointF& step : face.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances)) advance += step.x();
            return qRound(advance);
        });
    };
    int fitted = FittedPixelSize(size, narrowest, outlinedAt);
    while (fitted > kSmallestFittedPixelSize && drawnAt(fitted) > narrowest) --fitted;
    font.setPixelSize(fitted);
    for (QLabel* label : labels) label->setFont(font);
}

void FitTextToWidth(QLabel* label)
{
    FitTextsToOneSize({label});
}

void FitChangedText(QLabel* label)
{
    if (label->objectName() != QString::number(ControlId::SerialLabel)) return;
    label->setFont(QFont());  // back to the dialog font, then shrink only as far as this text needs
    FitTextToWidth(label);
}

void TitleOnFrameLine(QWidget* groupBox)
{
    // One style for the group boxes of a window: each style builds its own base style, which is
    // work at start-up. It lives with the window (the boxes' style pointers are guarded).
    QObject* owner = groupBox->parentWidget() ? static_cast<QObject*>(groupBox->parentWidget()) : groupBox;
    const QString name = QStringLiteral("title-on-line-style");
    auto* style = owner->findChild<QStyle*>(name, Qt::FindDirectChildrenOnly);
    if (!style) {
        style = new TitleOnLineStyle;
        style->setObjectName(name);
        style->setParent(owner);
    }
    groupBox->setStyle(style);
}

void KeepInsideFrames(QWidget* client)
{
    const auto boxes = client->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
    for (QFrame* line : client->findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
        if (line->frameShape() != QFrame::HLine) continue;
        for (const QGroupBox* box : boxes) {
            const QRect inside = box->contentsRect().translated(box->pos());
            QRect r = line->geometry();
            if (!r.intersects(box->geometry())) continue;
            r.setLeft(std::max(r.left(), inside.left()));
            r.setRight(std::min(r.right(), inside.right()));
            line->setGeometry(r);
        }
    }
}

}  // namespace pendrel::qt
