// Save Config and Open Config from the File menu of the real dialog, through the real file
// dialog: the user names a file in it, and the widgets show what the file holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>

#include "app/Menus.h"
#include "gui/GuiFixture.h"
#include "panels/ControlIds.h"
#include "support/TempDir.h"
#include "support/FileText.h"

namespace pendrel::test {
namespace {

// A user's choice of a row in an open drop-down list.
void Choose(GuiFixture& f, int listId, int row)
{
    auto* list = f.Control<QComboBox>(listId);
    ASSERT_TRUE(list->isEnabled()) << "list " << listId << " takes no input";
    list->setCurrentIndex(row);
    emit list->activated(row);
}

void Click(GuiFixture& f, int radioId)
{
    QTest::mouseClick(f.Control<QRadioButton>(radioId), Qt::LeftButton);
}

void RunCommand(GuiFixture& f, int commandId)
{
    auto* action = f.view().findChild<QAction*>(QString::number(commandId));
    ASSERT_NE(action, nullptr) << "no menu command " << commandId;
    action->trigger();
}

// In the file dialog, goes to `folder`, types `name` over the proposed one and presses Enter.
void AnswerFileDialog(const QString& folder, const QString& name, QFileDialog::AcceptMode expectedMode)
{
    GuiFixture::WhenModalOpens<QFileDialog>([=](QFileDialog* dialog) {
        EXPECT_EQ(dialog->acceptMode(), expectedMode);
        EXPECT_EQ(dialog->nameFilters(), QStringList({"Config Files (*.cfg)", "All Files (*.*)"}));
        EXPECT_EQ(dialog->selectedNameFilter(), "Config Files (*.cfg)") << "the first filter shows first";
        EXPECT_EQ(dialog->defaultSuffix(), "cfg");
        dialog->setDirectory(folder);
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr) << "the file dialog has no name field";
        edit->selectAll();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);  // the dialog's default button
    });
}

TEST(ConfigFilesGui, SaveWritesTheWidgetsAndOpenBringsThemBack)
{
    TempDir folder;
    const QString where = QString::fromStdString(folder.path().string());
    GuiFixture f;
    // Function 1 goes to scene 3 at short address 12; Function 2 switches group 5 on and off.
    Choose(f, ControlId::Function1ModeList, 4);
    Choose(f, ControlId::Function1SceneList, 3);
    Click(f, ControlId::Function1Single);
    Choose(f, ControlId::Function1ShortAddressList, 12);
    Choose(f, ControlId::Function2ModeList, 1);
    Click(f, ControlId::Function2Group);
    Choose(f, ControlId::Function2GroupList, 5);

    // A name typed without extension gets ".cfg".
    AnswerFileDialog(where, "bridge", QFileDialog::AcceptSave);
    RunCommand(f, CommandId::SaveConfig);
    EXPECT_EQ(ReadFile(folder.path() / "bridge.cfg"),
              "[switch_0]\r\naddress_type=1\r\naddress=12\r\ngroup=0\r\ndapc_cmd=0\r\nmode=4\r\nscene=3\r\n"
              "[switch_1]\r\naddress_type=2\r\naddress=0\r\ngroup=5\r\ndapc_cmd=0\r\nmode=1\r\nscene=0\r\n");

    // Change everything, then open the file again.
    Choose(f, ControlId::Function1ModeList, 0);
    Click(f, ControlId::Function1All);
    EXPECT_FALSE(f.Control<QComboBox>(ControlId::Function2ModeList)->isEnabled());

    AnswerFileDialog(where, "bridge.cfg", QFileDialog::AcceptOpen);
    RunCommand(f, CommandId::OpenConfig);

    auto* scene1 = f.Control<QComboBox>(ControlId::Function1SceneList);
    EXPECT_EQ(f.Control<QComboBox>(ControlId::Function1ModeList)->currentIndex(), 4);
    EXPECT_EQ(scene1->currentText(), "Go to 3");
    EXPECT_TRUE(scene1->isEnabled());
    EXPECT_TRUE(f.Control<QRadioButton>(ControlId::Function1Single)->isChecked());
    EXPECT_FALSE(f.Control<QRadioButton>(ControlId::Function1All)->isChecked());
    EXPECT_EQ(f.Control<QComboBox>(ControlId::Function1ShortAddressList)->currentText(), "12");
    EXPECT_TRUE(f.Control<QComboBox>(ControlId::Function1ShortAddressList)->isEnabled());

    auto* mode2 = f.Control<QComboBox>(ControlId::Function2ModeList);
    EXPECT_EQ(mode2->currentText(), "Single switch on/off");
    EXPECT_TRUE(mode2->isEnabled()) << "Function 2 is available again";
    EXPECT_FALSE(f.Control<QComboBox>(ControlId::Function2SceneList)->isEnabled());
    EXPECT_TRUE(f.Control<QRadioButton>(ControlId::Function2Group)->isChecked());
    EXPECT_EQ(f.Control<QComboBox>(ControlId::Function2GroupList)->currentText(), "5");
    EXPECT_TRUE(f.Control<QComboBox>(ControlId::Function2GroupList)->isEnabled());
    EXPECT_FALSE(f.Control<QComboBox>(ControlId::Function2ShortAddressList)->isEnabled());
}

TEST(ConfigFilesGui, ASaveIntoAReadOnlyFileShowsTheErrorBoxAndKeepsTheFile)
{
    TempDir folder;
    const auto path = folder.path() / "locked.cfg";
    const std::string old = "[switch_0]\r\nmode=2\r\n";
    std::ofstream(path, std::ios::binary) << old;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    GuiFixture f;
    QString text;
    AnswerFileDialog(QString::fromStdString(folder.path().string()), "locked.cfg", QFileDialog::AcceptSave);
    GuiFixture::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        box->accept();
    });
    RunCommand(f, CommandId::SaveConfig);
    EXPECT_EQ(text, "The configuration could not be saved.");
    EXPECT_EQ(ReadFile(path), old);
}

// Qt's own file dialog reads each listed file to tell its type, and a file that blocks on read
// (/proc/kmsg for root) hangs the program: a .cfg that starts like a PDF shows what was read.
TEST(ConfigFilesGui, TheFileDialogTellsAFilesTypeByItsNameWithoutReadingIt)
{
    TempDir folder;
    std::ofstream(folder.path() / "report.cfg", std::ios::binary) << "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    GuiFixture f;
    QString type;
    GuiFixture::WhenModalOpens<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(QString::fromStdString(folder.path().string()));
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr) << "the file dialog has no file system model";
        const QModelIndex file = model->index(QString::fromStdString((folder.path() / "report.cfg").string()), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!model->data(file).toString().isEmpty(), 5000);
        type = model->data(file).toString();
        dialog->reject();
    });
    RunCommand(f, CommandId::OpenConfig);
    EXPECT_FALSE(type.isEmpty()) << "the dialog never listed report.cfg";
    EXPECT_FALSE(type.contains("PDF")) << "the dialog read the file to call it a " << type.toStdString();
}

}  // namespace
}  // namespace pendrel::test
