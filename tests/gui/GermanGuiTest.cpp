// The German dialog: captions from german.dll, German lists and menu 158.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <filesystem>

#include "app/Menus.h"
#include "gui/GuiFixture.h"
#include "panels/ControlIds.h"
#include "support/TempDir.h"

namespace pendrel::test {
namespace {

TEST(GermanGui, TheDialogSpeaksGermanWithGermanDllBesideIt)
{
    TempDir dir;
    // The DLL has to be in place before the fixture is built, since the dialog gets its module
    // folder in the constructor.
    std::filesystem::copy_file(PENDREL_GERMAN_DLL, dir.path() / "german.dll");
    // With a null kit the fixture falls back to its NullKit, as captions need no device. 1031 is
    // the Windows language id for German, 1033 for US English.
    GuiFixture f(nullptr, 1031, dir.path());
    EXPECT_EQ(f.Control<QPushButton>(ControlId::Connect)->text(), "Verbinden");
    EXPECT_EQ(f.Control<QComboBox>(ControlId::Function1ModeList)->itemText(0), "Zwei Taster hoch/runter Dimmen");
    const auto menus = f.view().MenuBar()->actions();
    // An assertion that stops the test, because the next lines index both menus.
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), "&Datei");
    EXPECT_EQ(menus[1]->menu()->actions().at(0)->text(), "Ü&ber");
    const QString file = QStringLiteral(PENDREL_SCREENSHOT_DIR "/main-dialog-de.png");
    // The picture format follows from the file extension, and save returns false if the folder
    // does not exist.
    ASSERT_TRUE(f.view().grab().save(file)) << file.toStdString();
}

// One run of the dialog and the texts expected in it. The save command is part of the case because
// the German menu has its own id for it.
struct QtTextsCase {
    std::uint16_t language;
    bool germanDll;
    int saveCommand;
    const char* cancel;    // the progress window's Cancel
    const char* fileName;  // the file dialog's name label
    const char* save;      // its Save button
};

// German first, so that the English dialog after it shows it undoes the German choice.
constexpr QtTextsCase kQtTexts[] = {
    {1031, true, CommandId::SaveConfigGerman, "Abbrechen", "Dateiname:", "Speichern"},
    {1031, false, CommandId::SaveConfig, "Cancel", "File name:", "Save"},  // no german.dll: English
    {1033, true, CommandId::SaveConfig, "Cancel", "File name:", "Save"},
};

// All cases run in one test and so in one process, each with a new fixture; a translation left
// installed by the German case would show up in the English ones.
TEST(GermanGui, QtsOwnTextsFollowTheDialogsLanguage)
{
    for (const QtTextsCase& c : kQtTexts) {
        TempDir dir;
        // Without the copy the folder stays empty, so language 1031 alone must not turn Qt's texts
        // German.
        if (c.germanDll) std::filesystem::copy_file(PENDREL_GERMAN_DLL, dir.path() / "german.dll");
        GuiFixture f(nullptr, c.language, dir.path());
        const std::string where = "language " + std::to_string(c.language) + (c.germanDll ? " with" : " without") + " german.dll";

        f.view().ReportProgress(1, 127, "");
        auto* progress = f.view().findChild<QProgressDialog*>("progress");
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->findChild<QPushButton*>()->text().toStdString(), c.cancel) << where;
        // Ended before the file dialog opens, because the timer below only looks at the active
        // modal widget.
        f.view().EndProgress();

        QString fileName, save;
        GuiFixture::WhenModalOpens<QFileDialog>([&](QFileDialog* dialog) {
            // The ampersand marks the shortcut letter and may stand anywhere in the text; "&Save"
            // compares as "Save". Only the returned copy is changed, not the label.
            fileName = dialog->findChild<QLabel*>("fileNameLabel")->text().remove('&');
            save = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->text().remove('&');
            // Rejecting closes the dialog without saving and lets the trigger below return, with
            // both strings already filled.
            dialog->reject();
        });
        // Menu actions carry their command id in decimal as object name, so an id from the other
        // language's menu would find nothing.
        f.view().findChild<QAction*>(QString::number(c.saveCommand))->trigger();
        EXPECT_EQ(fileName.toStdString(), c.fileName) << where;
        EXPECT_EQ(save.toStdString(), c.save) << where;
    }
}

}  // namespace
}  // namespace pendrel::test
