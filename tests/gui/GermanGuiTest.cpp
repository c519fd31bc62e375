// The German dialog: captions from german.dll, German lists and menu 158.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <filesystem>

#include "gui/GuiFixture.h"
#include "panels/ControlIds.h"
#include "support/TempDir.h"

namespace pendrel::test {
namespace {

TEST(GermanGui, TheDialogSpeaksGermanWithGermanDllBesideIt)
{
    TempDir dir;
    std::filesystem::copy_file(PENDREL_GERMAN_DLL, dir.path() / "german.dll");
    GuiFixture f(nullptr, 1031, dir.path());
    EXPECT_EQ(f.Control<QPushButton>(ControlId::Connect)->text(), "Verbinden");
    EXPECT_EQ(f.Control<QComboBox>(ControlId::Function1ModeList)->itemText(0), "Zwei Taster hoch/runter Dimmen");
    const auto menus = f.view().MenuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), "&Datei");
    EXPECT_EQ(menus[1]->menu()->actions().at(0)->text(), "Ü&ber");
    const QString file = QStringLiteral(PENDREL_SCREENSHOT_DIR "/main-dialog-de.png");
    ASSERT_TRUE(f.view().grab().save(file)) << file.toStdString();
}

}  // namespace
}  // namespace pendrel::test
