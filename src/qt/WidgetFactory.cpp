#include "qt/WidgetFactory.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>

#include "app/AboutText.h"
#include "app/TextFit.h"
#include "panels/ControlIds.h"
#include "qt/LayoutFit.h"
#include "qt/Accessibility.h"
#include "qt/Pictures.h"

namespace pendrel::qt {

namespace {

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// A font of `face`, or else of the first of its stand-ins that is installed. One family only: Qt
// asks fontconfig about every further family it is given, for each font it opens, which costs more
// at start-up than opening the font itself; a glyph the face lacks is still found elsewhere.
// Texts in scripts that need no shaping (Latin among them) are drawn as a Windows dialog draws
// them, without OpenType layout (kerned by the face's kern table, no ligatures): reading a face's
// layout tables, too, costs more than opening it. Scripts that need shaping are still shaped.
QFont FontOfFace(std::string_view face)
{
    const QStringList wanted = {Text(face), QStringLiteral("Segoe UI"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")};
    const QStringList installed = QFontDatabase::families();
    QFont font;
    font.setFamily(QStringLiteral("Sans Serif"));
    for (const QString& family : wanted) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            font.setFamily(family);
            break;
        }
    }
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// How many ems tall the cell (ascent plus descent) of the face that `font` finds is. It is read on
// a copy of the face at a large size, where rounding to whole pixels does not matter; the copy
// opens no further font. 0 when there is no such face.
double CellPerEm(const QFont& font)
{
    QRawFont face = QRawFont::fromFont(font);
    if (!face.isValid()) return 0;
    constexpr int kLarge = 1000;
    face.setPixelSize(kLarge);
    return (face.ascent() + face.descent()) / kLarge;
}

// The device labels' font, which no other control gets: bold, in a cell of 22 pixels, as Windows
// sizes it. Every font opened costs a font match and its hinting set-up at start-up, so the face's
// height is first taken from the dialog font when both are of one family (a family's bold face has
// its height), and the bold face is opened at the size it is drawn at; then checked on the bold face.
QFont LabelFont(const QFont& dialogFont)
{
    QFont font = FontOfFace(kDeviceLabelFace);
    font.setWeight(QFont::Bold);
    const double likely = font.family() == dialogFont.family() ? CellPerEm(dialogFont) : 0;
    font.setPixelSize(PixelSizeForCell(kDeviceLabelCellHeight, likely));
    font.setPixelSize(PixelSizeForCell(kDeviceLabelCellHeight, CellPerEm(font)));
    return font;
}

QWidget* CreateWidget(const ControlTemplate& t, QWidget* parent)
{
    switch (t.kind) {
    case ControlKind::PushButton: {
        auto* button = new QPushButton(Text(t.text), parent);
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::Text: {
        auto* label = new QLabel(Text(t.text), parent);
        label->setAlignment((t.align == TextAlign::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (t.id == ControlId::DongleLabel || t.id == ControlId::BridgeLabel) label->setFont(LabelFont(parent->font()));
        if (t.id == ControlId::AboutLink)
            MakeLink(label, Text(t.text), QUrl(Text(kAboutWebLinkScheme) + Text(t.text) + QLatin1Char('/')));
        return label;
    }
    case ControlKind::GroupBox: {
        auto* box = new QGroupBox(Text(t.text), parent);
        TitleOnFrameLine(box);
        return box;
    }
    case ControlKind::DropDownList: {
        auto* list = new QComboBox(parent);
        list->setEditable(false);
        list->setMaxVisibleItems(16);
        return list;
    }
    case ControlKind::RadioButton: return new QRadioButton(Text(t.text), parent);  // grouped by RadioGroups
    case ControlKind::Icon:
    case ControlKind::Picture: {
        auto* picture = new QLabel(parent);
        picture->setPixmap(PictureOf(t.resource));
        return picture;
    }
    case ControlKind::EtchedLine: {
        auto* line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    }
    return new QWidget(parent);
}

}  // namespace

QFont DialogFont(const DialogTemplate& t)
{
    QFont font = FontOfFace(t.fontFace);
    font.setPointSize(t.pointSize);
    return font;
}

QWidget* CreateControlWidget(const ControlTemplate& t, const DialogBaseUnits& base, QWidget* parent)
{
    QWidget* widget = CreateWidget(t, parent);
    widget->setObjectName(QString::number(t.id));
    PrepareAccessibility(widget, t);
    widget->setEnabled(!t.disabled);
    QRect box = ToPixels(base, t.x, t.y, t.width, t.height);
    if (t.kind == ControlKind::Icon || t.kind == ControlKind::Picture) {
        box.setSize(NaturalSizeOf(t.resource));  // a picture control takes its picture's size
    } else if (t.kind == ControlKind::DropDownList) {
        box.setHeight(widget->sizeHint().height());  // the template's height is the open list's
    } else if (t.kind == ControlKind::EtchedLine) {
        box.setHeight(2);
    }
    widget->setGeometry(FittedBox(t, base, box));
    // Radios: RadioGroups makes the checked one of each group its tab stop. The About box's link
    // takes focus, so that Enter opens it.
    widget->setFocusPolicy(IsTabStop(t.kind) || t.id == ControlId::AboutLink ? Qt::StrongFocus
                           : t.kind == ControlKind::RadioButton              ? Qt::ClickFocus
                                                                             : Qt::NoFocus);
    return widget;
}

void MirrorControl(QWidget* widget, const ControlState& state, std::optional<std::uint32_t> textColour)
{
    widget->setEnabled(state.enabled);
    const QString text = QString::fromStdString(state.text);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setText(text);
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        radio->setText(text);
        radio->setChecked(state.checked);
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        box->setTitle(text);
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        QStringList rows;
        for (const auto& row : state.rows) rows << QString::fromStdString(row);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) shown << list->itemText(i);
        if (rows != shown) {
            list->clear();
            list->addItems(rows);
        }
        list->setCurrentIndex(state.selected);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (state.icon != 0 || !label->pixmap().isNull()) {
            label->setPixmap(PictureOf(state.icon, {}, label->devicePixelRatioF()));
        } else {
            label->setText(text);
            FitChangedText(label);
        }
        if (textColour) {
            const std::uint32_t c = *textColour;  // 0x00BBGGRR
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
            label->setPalette(palette);
        }
    }
}

}  // namespace pendrel::qt
