// The dialog as drawn after Connect with the widest serial a dongle can give, in English and
// German: every text readable in full, nothing crossing a frame, the buttons apart.

#include <gtest/gtest.h>

#include <cmath>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <filesystem>

#include "app/DialogTemplate.h"
#include "device/kits/sim/SimKit.h"
#include "gui/GuiFixture.h"
#include "panels/ControlIds.h"
#include "support/TempDir.h"

namespace pendrel::test {
namespace {

// The frame line a group box draws, and its title, in the coordinates of the box's parent. The
// box's style computes them as it does when it paints the box.
struct Frame {
    QRect line;
    QRect title;
};

Frame FrameOf(const QGroupBox* box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const auto rect = [&](QStyle::SubControl part) {
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, part, box).translated(box->pos());
    };
    return {rect(QStyle::SC_GroupBoxFrame), rect(QStyle::SC_GroupBoxLabel)};
}

// The first row of the box's own picture, in a column clear of the title, that is not background:
// the top of the frame as drawn.
int DrawnFrameTop(QGroupBox* box)
{
    const QImage picture = box->grab().toImage();
    const int x = picture.width() * 3 / 4;
    const QRgb background = picture.pixel(x, 0);
    for (int y = 0; y < picture.height(); ++y)
        if (picture.pixel(x, y) != background) return y + box->y();
    return -1;
}

// A control lies wholly inside a frame, clear of its line and title, or wholly outside it.
std::string FrameCrossings(QWidget* client)
{
    std::string crossings;
    const auto boxes = client->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
    for (const QGroupBox* box : boxes) {
        const Frame frame = FrameOf(box);
        const QRect inside = frame.line.adjusted(2, 2, -2, -2);  // an etched line is two pixels wide
        for (const QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w == box || w->inherits("QGroupBox")) continue;
            const QRect r = w->geometry();
            const bool crosses = r.intersects(frame.line) && (!inside.contains(r) || r.intersects(frame.title));
            if (crosses) crossings += w->objectName().toStdString() + " crosses frame " + box->objectName().toStdString() + "; ";
        }
    }
    return crossings;
}

struct LayoutCase {
    std::uint16_t language;
    const char* screenshot;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << "language " << c.language; }

class LayoutGui : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutGui, WidestSerialAfterConnectIsReadableAndNothingCrossesAFrame)
{
    TempDir dir;
    std::filesystem::copy_file(PENDREL_GERMAN_DLL, dir.path() / "german.dll");
    SimConfig world;
    world.dongles = {SimDongleSpec{ProductIdA, L"WWWWWWWWW"}};
    SimKit kit(world, std::make_unique<ManualSimClock>());
    GuiFixture f(&kit, GetParam().language, dir.path());
    QTest::mouseClick(f.Control<QPushButton>(ControlId::Connect), Qt::LeftButton);
    QApplication::processEvents();
    const QString file = QStringLiteral(PENDREL_SCREENSHOT_DIR "/%1").arg(GetParam().screenshot);
    ASSERT_TRUE(f.view().grab().save(file)) << file.toStdString();

    auto* serial = f.Control<QLabel>(ControlId::SerialLabel);
    ASSERT_TRUE(serial->text().endsWith("WWWWWWWWW")) << serial->text().toStdString();
    EXPECT_LE(serial->fontMetrics().horizontalAdvance(serial->text()), serial->contentsRect().width())
        << "serial label text is cut: " << serial->text().toStdString();
    EXPECT_EQ(serial->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(serial->palette().color(QPalette::WindowText), QColor(0, 200, 0));
    // The device labels share one bold font in a 22-pixel cell, as Windows sizes it (a whole pixel
    // size nearer to it would be another size), or else the largest at which both are whole.
    auto* dongle = f.Control<QLabel>(ControlId::DongleLabel);
    auto* bridge = f.Control<QLabel>(ControlId::BridgeLabel);
    EXPECT_EQ(dongle->font(), bridge->font()) << "the device labels are drawn in different fonts";
    EXPECT_TRUE(dongle->font().bold());
    const auto at = [&](int pixelSize) {
        QFont font = dongle->font();
        font.setPixelSize(pixelSize);
        return font;
    };
    const auto offCell = [&](int pixelSize) {
        QRawFont face = QRawFont::fromFont(at(pixelSize));
        face.setPixelSize(pixelSize * 100);  // whole-pixel rounding of the metrics left out
        return std::abs((face.ascent() + face.descent()) / 100 - kDeviceLabelCellHeight);
    };
    int cellSize = dongle->font().pixelSize();
    while (offCell(cellSize + 1) < offCell(cellSize)) ++cellSize;
    EXPECT_LE(offCell(cellSize), offCell(cellSize - 1)) << "the labels are larger than a 22-pixel cell";
    const auto overruns = [&](const QFont& font) {
        return QFontMetrics(font).horizontalAdvance(dongle->text()) > dongle->contentsRect().width() ||
               QFontMetrics(font).horizontalAdvance(bridge->text()) > bridge->contentsRect().width();
    };
    EXPECT_FALSE(overruns(dongle->font())) << "a device label is cut at " << dongle->font().pixelSize() << " px";
    if (dongle->font().pixelSize() < cellSize) {
        EXPECT_TRUE(overruns(at(dongle->font().pixelSize() + 1)))
            << "the device labels shrank further than they need: both fit at " << dongle->font().pixelSize() + 1 << " px";
    }

    QWidget* client = serial->parentWidget();
    for (auto* box : client->findChildren<QGroupBox*>())
        ASSERT_EQ(DrawnFrameTop(box), FrameOf(box).line.top()) << "frame " << box->objectName().toStdString() << " is drawn elsewhere";
    EXPECT_EQ(FrameCrossings(client), "");

    // Read and Write stand apart, and Write ends within the Function 2 frame above it.
    const QRect read = f.Control<QPushButton>(ControlId::Read)->geometry();
    const QRect write = f.Control<QPushButton>(ControlId::Write)->geometry();
    EXPECT_LT(read.right() + 1, write.left()) << "Read and Write touch";
    const Frame function2 = FrameOf(f.Control<QGroupBox>(ControlId::Function2Box));
    EXPECT_LE(write.right(), function2.line.right()) << "Write sticks out past the Function 2 frame";
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutGui,
                         testing::Values(LayoutCase{1033, "layout-widest-serial-en.png"},
                                         LayoutCase{1031, "layout-widest-serial-de.png"}),
                         [](const auto& info) { return info.param.language == 1031 ? "German" : "English"; });

}  // namespace
}  // namespace pendrel::test
