// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs/level_browser_dialog.h"

#include "core/game.h"
#include "core/move_engine.h"
#include "levels/level_writer.h"
#include "support/board_fixture.h"
#include "support/fake_frontend.h"
#include "support/file_util.h"
#include "support/qt_app.h"
#include "support/temp_folder.h"
#include "support/test_window.h"
#include "ui/dialogs/collection_dialog.h"
#include "ui/window/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

const std::string SmallLevel = "####\r\n# .#\r\n#  ###\r\n#*@  #\r\n#  $ #\r\n#  ###\r\n####\r\n";

// Answers the first modal dialog that comes up with `act`, as a player would.
void WhenModal(std::function<void(QWidget*)> act)
{
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act = std::move(act), tries, poll] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            (void)QTest::qWaitForWindowExposed(dialog);
            act(dialog);
        } else if (++*tries < 500) {
            QTimer::singleShot(10, *poll);
        }
    };
    QTimer::singleShot(0, *poll);
}

void ClickItem(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    const QRect rect = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

class LevelBrowserTest : public ::testing::Test {
protected:
    TempFolder temp{"quaderon-browser"};
    fs::path folder = temp.Path();
    LevelBrowserState state;
    std::string favourite;
    std::map<int, std::string> texts{{945, "Load"},
                                     {943, "Save"},
                                     {949, "solved"},
                                     {950, "not solved yet"},
                                     {946, "already exists; replace?"},
                                     {984, "Level Info..."}};
    std::vector<std::string> questions;
    std::vector<std::string> errors;
    int answer = 1;

    void SetUp() override
    {
        TestApplication();
        for (const char* name :
             {"level10.xsb", "level9.xsb", "screen.2", "screen.10", "notes.txt", "b c ü.xsb"})
            WriteAll(folder / name, SmallLevel + "Title: Tiny\r\nAuthor: Ann\r\n");
        fs::create_directories(folder / "sol_anna");
        WriteAll(folder / "sol_anna" / "level9.xht", "rrR\r\nrrR\r\n\\\\12.05.2003\\250 - 80\\0:14:31\r\n");
    }

    BrowserServices Services()
    {
        BrowserServices services;
        services.LoadText = [this](int id) { return texts.count(id) ? texts[id] : std::to_string(id); };
        services.Confirm = [this](const std::string& question) {
            questions.push_back(question);
            return answer;
        };
        services.ErrorBox = [this](const std::string& text) { errors.push_back(text); };
        services.Help = [](int) {};
        return services;
    }

    static QRgb TilePixel(const QImage& strip, PreviewTile tile)
    {
        return strip.pixel(PreviewTileWidth / 2,
                           static_cast<int>(tile) * PreviewTileHeight + PreviewTileHeight / 2);
    }
    static QRgb SquarePixel(const TfrmDlg& dialog, int col, int row)
    {
        const QImage picture = dialog.imgPrv->pixmap().toImage();
        return picture.pixel(col * PreviewTileWidth + PreviewTileWidth / 2,
                             row * PreviewTileHeight + PreviewTileHeight / 2);
    }
};

TEST_F(LevelBrowserTest, LoadModeListsPicturesAndHistories)
{
    state.BrowserPath = (folder / "level9.xsb").string();
    TfrmDlg dialog(state, favourite, Services());
    dialog.PrepareLoad("anna", "sol_anna/");
    dialog.show();

    // Every kind of file the game opens, a text file too when it holds a board.
    EXPECT_EQ(dialog.ListedNames(), (std::vector<std::string>{"b c ü.xsb", "level9.xsb", "level10.xsb",
                                                              "notes.txt", "screen.2", "screen.10"}));
    EXPECT_EQ(dialog.Label2->text(), "[1/6 solved]");
    // What a screen reader says of a solved and an unsolved file: the mark is a picture.
    const auto spoken = [&](int row) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dialog.ListBox1);
        QAccessibleInterface* cell =
            list && list->tableInterface() ? list->tableInterface()->cellAt(row, 0) : nullptr;
        return cell ? cell->text(QAccessible::Name).toStdString() : std::string("no cell");
    };
    EXPECT_EQ(spoken(1), "level9.xsb, solved");
    EXPECT_EQ(spoken(2), "level10.xsb");
    EXPECT_EQ(dialog.dlgFilename->text(), "level9.xsb");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Load: " + (folder / "level9.xsb").string());

    // The solved file: walls of the solved kind, its history.
    const QImage strip = PreviewTileStrip();
    EXPECT_EQ(dialog.WallTile(), PreviewTile::SolvedWall);
    EXPECT_EQ(SquarePixel(dialog, 0, 0), TilePixel(strip, PreviewTile::SolvedWall));
    EXPECT_EQ(SquarePixel(dialog, 2, 1), TilePixel(strip, PreviewTile::Goal));
    EXPECT_EQ(SquarePixel(dialog, 2, 3), TilePixel(strip, PreviewTile::Pusher));
    EXPECT_EQ(SquarePixel(dialog, 3, 4), TilePixel(strip, PreviewTile::Box));
    EXPECT_EQ(SquarePixel(dialog, 20, 20), TilePixel(strip, PreviewTile::Floor));
    EXPECT_EQ(dialog.lblPlayerName->text(), "anna");
    EXPECT_EQ(dialog.lblScore2m->text(), "3 - 1");
    EXPECT_EQ(dialog.lblDate1is->text(), "12.05.2003");
    EXPECT_EQ(dialog.lblScore1m->text(), "250 - 80");
    EXPECT_EQ(dialog.lblTimeNeeded->text(), "0:14:31");
    EXPECT_EQ(dialog.memLevel->toPlainText(), "Title: Tiny\nAuthor: Ann");

    // A click on an unsolved file.
    ClickItem(dialog.ListBox1, "screen.10");
    EXPECT_EQ(dialog.dlgFilename->text(), "screen.10");
    EXPECT_EQ(SquarePixel(dialog, 0, 0), TilePixel(strip, PreviewTile::Wall));
    EXPECT_EQ(dialog.lblDate2is->text(), "not solved yet");
    EXPECT_EQ(dialog.lblDate1is->text(), "not solved yet");
    EXPECT_EQ(dialog.lblScore2m->text(), "---");
    EXPECT_EQ(dialog.lblTimeNeeded->text(), "---");

    // All files: the collection shows its text and no picture of a level.
    QTest::mouseClick(dialog.rbtAll, Qt::LeftButton);
    EXPECT_EQ(dialog.ListedNames().size(), 6u);
    EXPECT_TRUE(dialog.Label2->text().isEmpty());
    EXPECT_EQ(dialog.dlgFilename->text(), "screen.10") << "the typed name stays";
    ClickItem(dialog.ListBox1, "notes.txt");
    EXPECT_EQ(SquarePixel(dialog, 0, 0), TilePixel(strip, PreviewTile::Floor));
    EXPECT_TRUE(dialog.memLevel->toPlainText().startsWith("####\n# .#"));

    QTest::mouseClick(dialog.btnSaveLoad, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenPath(), (folder / "notes.txt").string());
    EXPECT_EQ(state.BrowserPath, (folder / "notes.txt").string());
}

TEST_F(LevelBrowserTest, ACollectionShowsHowManyOfItsLevelsAreSolved)
{
    texts[988] = "Level";
    texts[989] = "of";
    WriteAll(folder / "trio.xsc", SmallLevel + "\r\n" + SmallLevel + "\r\n" + SmallLevel);
    // Level 2 solved; the history shown is level 1's, as the collection opens there.
    WriteAll(folder / "sol_anna" / "trio.2.xht", "rrR\r\nrrR\r\n\\\\12.05.2003\\250 - 80\\0:14:31\r\n");
    state.BrowserPath = (folder / "trio.xsc").string();
    TfrmDlg dialog(state, favourite, Services());
    dialog.PrepareLoad("anna", "sol_anna/");
    dialog.show();
    ASSERT_EQ(dialog.dlgFilename->text(), "trio.xsc");
    EXPECT_EQ(dialog.lblDate2is->text(), "1 of 3 solved - Level 1");
    EXPECT_EQ(dialog.lblScore2m->text(), "---");

    WriteAll(folder / "sol_anna" / "trio.1.xht", "rR\r\nrR\r\n\\\\01.02.2004\\9 - 3\\0:00:31\r\n");
    ClickItem(dialog.ListBox1, "level9.xsb");
    ClickItem(dialog.ListBox1, "trio.xsc");
    EXPECT_EQ(dialog.lblDate2is->text(), "2 of 3 solved - Level 1");
    EXPECT_EQ(dialog.lblScore2m->text(), "2 - 1");
}

TEST_F(LevelBrowserTest, BadFoldersAndFilesGiveALine)
{
    state.BrowserPath = (folder / "level9.xsb").string();
    TfrmDlg dialog(state, favourite, Services());
    dialog.PrepareLoad("anna", "sol_anna/");
    dialog.show();

    // A file that went away after the listing.
    fs::remove(folder / "level10.xsb");
    ClickItem(dialog.ListBox1, "level10.xsb");
    EXPECT_TRUE(dialog.memLevel->toPlainText().startsWith("level10.xsb: "))
        << dialog.memLevel->toPlainText().toStdString();
    EXPECT_FALSE(dialog.imgPrv->isVisible());
    EXPECT_TRUE(errors.empty());

    // A name that is no level file at all is not read.
    QTest::mouseClick(dialog.rbtAll, Qt::LeftButton);
    fs::create_directories(folder / "empty");
    WriteAll(folder / "empty" / "readme", "hello");
    dialog.SetFolder((folder / "empty").string());
    EXPECT_EQ(dialog.ListedNames(), std::vector<std::string>{"readme"});
    EXPECT_TRUE(dialog.memLevel->toPlainText().isEmpty());

    // A folder without level files: no name, no picture; OK keeps the dialog open.
    QTest::mouseClick(dialog.rbtSingle, Qt::LeftButton);
    dialog.SetFolder(folder.string());
    dialog.SetFolder((folder / "empty").string());
    EXPECT_TRUE(dialog.ListedNames().empty());
    EXPECT_TRUE(dialog.dlgFilename->text().isEmpty());
    EXPECT_EQ(dialog.Label2->text(), "[0/0 solved]");
    QTest::mouseClick(dialog.btnSaveLoad, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());

    // A folder that went away.
    const fs::path gone = folder / "gone";
    fs::create_directories(gone);
    dialog.SetFolder(gone.string());
    fs::remove_all(gone);
    dialog.rbtAll->click();
    EXPECT_TRUE(dialog.StatusBar1->text().startsWith(QString::fromStdString(gone.string() + ": ")))
        << dialog.StatusBar1->text().toStdString();
    dialog.reject();
}

TEST_F(LevelBrowserTest, SaveModeChecksTheNameAndGivesBackTheFields)
{
    LevelSaveRequest request;
    request.Folder = folder.string();
    request.FileName = "level9.xsb";
    request.Title = "Old";
    request.CommentLines = {"color blue", "keep me"};
    request.LevelText = {"#####", "#@$.#", "#####"};
    request.FieldsEditable = true;
    TfrmDlg dialog(state, favourite, Services());
    dialog.PrepareSave(request, "anna", "sol_anna/");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Save");
    EXPECT_FALSE(dialog.Panel3->isVisible());
    EXPECT_TRUE(dialog.Panel4->isVisible());
    EXPECT_EQ(dialog.Preview().At(1, 1), PreviewTile::Pusher);
    EXPECT_EQ(dialog.ListBox1->currentItem()->text(), "level9.xsb");

    struct Case {
        const char* typed;
        bool closes;
    } cases[] = {{"tricky.txt", false}, {"", false}, {"a*", false}};
    for (const Case& c : cases) {
        dialog.dlgFilename->setText(c.typed);
        QTest::mouseClick(dialog.btnSaveLoad, Qt::LeftButton);
        EXPECT_EQ(dialog.isVisible(), !c.closes) << c.typed;
    }

    // An existing file is confirmed; No keeps the dialog open.
    answer = 7;
    dialog.dlgFilename->setText("level9");
    QTest::mouseClick(dialog.btnSaveLoad, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], (folder / "level9.xsb").string() + " already exists; replace?");

    dialog.edtTitle->clear();
    QTest::keyClicks(dialog.edtTitle, "New title");
    dialog.SpeedButtons[0]->click(); // red
    dialog.SpeedButtons[0]->click();
    dialog.dlgFilename->clear();
    QTest::keyClicks(dialog.dlgFilename, "tricky");
    QTest::keyClick(dialog.dlgFilename, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.dlgFilename->text(), "tricky.xsb");
    dialog.TakeSaveFields(request);
    EXPECT_EQ(request.FileName, "tricky.xsb");
    EXPECT_EQ(request.Folder, folder.string());
    EXPECT_EQ(request.Title, "New title");
    EXPECT_EQ(request.CommentLines, (std::vector<std::string>{"color red", "keep me"}));
}

// The editor's save goes through the dialog and writes what was typed.
class SavingFrontend : public FakeFrontend {
public:
    TfrmDlg* Dialog = nullptr;
    std::function<void()> Type;
    bool AskSaveLevel(LevelSaveRequest& request) override
    {
        WhenModal([this](QWidget*) { Type(); });
        return Dialog->RunSave(request, "anna", "");
    }
};

TEST_F(LevelBrowserTest, SavedFieldsAreWrittenIntoTheFile)
{
    SavingFrontend ui;
    Game game(ui);
    TfrmDlg dialog(state, favourite, Services());
    ui.Dialog = &dialog;
    SetBoard(game, {"#####", "#@$.#", "#####"}, 3, 3);
    game.SourceBoard = game.Board;
    game.CurrentLevelFile = (folder / "level9.xsb").string();
    game.LevelModified = 1;
    game.EditMode = 1;
    ui.Type = [&] {
        dialog.edtTitle->setText("Fresh");
        dialog.edtAuthor->setText("Me");
        dialog.edtLimit->setText("20/5");
        dialog.memComments->setPlainText("first\nsecond");
        dialog.dlgFilename->setText("fresh");
        QTest::mouseClick(dialog.btnSaveLoad, Qt::LeftButton);
    };
    std::string written;
    ASSERT_EQ(WriteLevel(game, game.SourceBoard, &written), WriteOutcome::Written);
    EXPECT_EQ(written, (folder / "fresh.xsb").string());
    EXPECT_EQ(ReadAll(folder / "fresh.xsb"),
              "#####\r\n#@$.#\r\n#####\r\nTitle: Fresh\r\nAuthor: Me\r\nLimit: "
              "20/5\r\nComment:\r\nfirst\r\nsecond\r\nComment-End:\r\n");
}

TEST_F(LevelBrowserTest, InfoModeIsCompactAndReadOnly)
{
    LevelInfoTexts info;
    info.Title = "Tiny";
    info.Author = "Ann";
    info.Comments = {"one", "two"};
    info.PlayerName = "anna";
    info.BestDate = info.FirstDate = "not solved yet";
    info.BestByMoves = "---";
    TfrmDlg dialog(state, favourite, Services());
    dialog.PrepareInfo(info);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Level Info...");
    EXPECT_FALSE(dialog.dlgDirbox->isVisible());
    EXPECT_FALSE(dialog.imgPrv->isVisible());
    EXPECT_FALSE(dialog.StatusBar1->isVisible());
    EXPECT_TRUE(dialog.Panel3->isVisible());
    EXPECT_EQ(dialog.edtTitle->text(), "Tiny");
    EXPECT_TRUE(dialog.edtTitle->isReadOnly());
    EXPECT_TRUE(dialog.memComments->isReadOnly());
    EXPECT_EQ(dialog.memComments->toPlainText(), "one\ntwo");
    EXPECT_EQ(dialog.lblDate2is->text(), "not solved yet");
    QTest::keyClick(&dialog, Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(LevelBrowserTest, InfoOffersTheSolutionOfTheFileOnlyWhenThereIsOne)
{
    texts[860] = "Solution in the file";
    texts[862] = "&Replay";
    texts[841] = "&Copy solution";
    struct Case {
        const char* Shown;
        const char* Steps;
        bool Panel, Buttons;
    };
    const Case cases[] = {
        {"3 moves, 1 push", "rrR", true, true},
        {"does not solve this level", "", true, false},
        {"", "", false, false}, // no solution in the file: nothing about it
    };
    TfrmDlg dialog(state, favourite, Services());
    for (const Case& c : cases) {
        LevelInfoTexts info;
        info.FileSolution = c.Shown;
        info.FileSolutionSteps = c.Steps;
        dialog.PrepareInfo(info);
        dialog.show();
        EXPECT_EQ(dialog.pnlFileSolution->isVisible(), c.Panel) << c.Shown;
        EXPECT_EQ(dialog.lblFileSolution->text(), "Solution in the file:");
        EXPECT_EQ(dialog.lblFileSolutionCounts->text().toStdString(), c.Shown);
        EXPECT_EQ(dialog.btnReplayFileSolution->isEnabled(), c.Buttons) << c.Shown;
        EXPECT_EQ(dialog.btnCopyFileSolution->isEnabled(), c.Buttons) << c.Shown;
        dialog.reject();
    }

    LevelInfoTexts info;
    info.FileSolution = "3 moves, 1 push";
    info.FileSolutionSteps = "rrR";
    dialog.PrepareInfo(info);
    dialog.show();
    QApplication::clipboard()->clear();
    QTest::mouseClick(dialog.btnCopyFileSolution, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "rrR");
    EXPECT_TRUE(dialog.isVisible()) << "copying leaves the dialog open";
    EXPECT_FALSE(dialog.FileSolutionChosen());
    QTest::mouseClick(dialog.btnReplayFileSolution, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.FileSolutionChosen());

    // The next opening starts without the choice.
    dialog.PrepareInfo(info);
    EXPECT_FALSE(dialog.FileSolutionChosen());
    dialog.reject();
}

TEST(CollectionDialog, LabelsScrollBarAndTitle)
{
    TestApplication();
    const std::map<int, std::string> texts{{558, "Select level from collection"}, {949, "solved"}};
    const auto loadText = [&](int id) { return texts.count(id) ? texts.at(id) : std::to_string(id); };
    TfrmColgoto dialog;
    struct Case {
        int count, position;
        const char *low, *chosen, *high;
    } cases[] = {{12, 7, "1", "7", "12"}, {0, 0, "0", "1", "0"}, {10000, 9999, "1", "9999", "10000"}};
    for (const Case& c : cases) {
        TfrmColgoto::Request request;
        request.LevelCount = c.count;
        request.Position = c.position;
        dialog.Prepare(std::move(request), loadText);
        EXPECT_EQ(dialog.Label1->text(), c.low);
        EXPECT_EQ(dialog.Label2->text(), c.chosen);
        EXPECT_EQ(dialog.Label3->text(), c.high);
        EXPECT_EQ(dialog.ScrollBar1->maximum(), std::max(c.count, 1));
    }
    EXPECT_EQ(dialog.windowTitle(), "Select level from collection");

    std::vector<int> asked;
    TfrmColgoto::Request titled;
    titled.LevelCount = 12;
    titled.Position = 7;
    titled.Titles = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"};
    titled.Solved = [&](int n) {
        asked.push_back(n);
        return n == 8;
    };
    dialog.Prepare(std::move(titled), loadText);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(dialog.lblLevelTitle->text(), "Seven");
    QTest::keyClick(dialog.ScrollBar1, Qt::Key_Right);
    EXPECT_EQ(dialog.Label2->text(), "8");
    EXPECT_TRUE(dialog.lblLevelTitle->text().startsWith("Eight"))
        << dialog.lblLevelTitle->text().toStdString();
    EXPECT_TRUE(dialog.lblLevelTitle->text().endsWith("solved"));
    QTest::keyClick(dialog.ScrollBar1, Qt::Key_PageDown);
    EXPECT_EQ(dialog.Label2->text(), "12");
    EXPECT_TRUE(dialog.lblLevelTitle->text().isEmpty());
    EXPECT_EQ(asked, (std::vector<int>{7, 8, 12})) << "only the shown level is looked up";
    dialog.reject();
}

// Through the real window: Ctrl+L, a collection, Ctrl+G to one of its levels, Ctrl+I on it.
class BrowserWindowTest : public LevelBrowserTest {
protected:
    QTemporaryDir home;
    std::unique_ptr<MainWindow> window;

    void SetUp() override
    {
        LevelBrowserTest::SetUp();
        std::string collection;
        for (int n = 1; n <= 12; ++n)
            collection += "; " + std::to_string(n) + "\r\n" + SmallLevel + "Title: Number " +
                          std::to_string(n) + "\r\n\r\n";
        WriteAll(folder / "twelve.xsc", collection);
        window = OpenTestWindow(home.path());
        ASSERT_TRUE(window);
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override { window.reset(); }
};

TEST_F(BrowserWindowTest, LoadGoToAndInfoThroughTheWindow)
{
    Game& game = window->GameState();
    WhenModal([this](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->SetFolder(folder.string());
        QTest::mouseClick(dialog->rbtAll, Qt::LeftButton);
        ClickItem(dialog->ListBox1, "twelve.xsc");
        QTest::mouseClick(dialog->btnSaveLoad, Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject(); // never leave the test waiting
    });
    QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(game.CurrentLevelFile, (folder / "twelve.xsc").string());
    EXPECT_EQ(game.LevelTitle, "Number 1");
    EXPECT_EQ(game.LevelCount, 12);

    std::string seen;
    WhenModal([&seen](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmColgoto*>(modal);
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(dialog->ScrollBar1, Qt::Key_Right);
        seen = dialog->lblLevelTitle->text().toStdString() + " " + dialog->Label2->text().toStdString();
        QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    });
    QTest::keyClick(window.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(seen, "Number 7 7");
    EXPECT_EQ(game.CollectionPosition, 7);
    EXPECT_EQ(game.LevelTitle, "Number 7");

    WhenModal([&seen](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        seen = dialog->edtTitle->text().toStdString() + " / " + dialog->windowTitle().toStdString();
        QTest::keyClick(dialog, Qt::Key_I, Qt::ControlModifier);
    });
    QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(seen, "Number 7 / Level Info...");
    EXPECT_EQ(game.CollectionPosition, 7) << "the info view changes nothing";
}

// A collection that carries its solutions: the level info offers the one under the board, and watching it
// through the real window solves the board while nothing is stored as the player's.
TEST_F(BrowserWindowTest, SolutionInTheFileIsWatchedFromTheLevelInfo)
{
    Game& game = window->GameState();
    // History files of the collection, wherever the game may keep them.
    const auto histories = [this] {
        int count = 0;
        for (const fs::path& root : {folder, fs::path(home.path().toStdString())})
            for (const auto& entry : fs::recursive_directory_iterator(root))
                count += entry.path().extension() == ".xht" &&
                         entry.path().filename().string().starts_with("carried");
        return count;
    };
    WriteAll(folder / "carried.sok", "; 1\r\n########\r\n# @  $.#\r\n########\r\nSolution (3/1): rrR\r\n\r\n"
                                     "; 2\r\n#######\r\n# @ $.#\r\n#######\r\nSolution\r\nrR\r\n");
    WhenModal([this](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->SetFolder(folder.string());
        QTest::mouseClick(dialog->rbtAll, Qt::LeftButton);
        ClickItem(dialog->ListBox1, "carried.sok");
        QTest::mouseClick(dialog->btnSaveLoad, Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(game.CurrentLevelFile, (folder / "carried.sok").string());

    std::string counts;
    WhenModal([&counts](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->pnlFileSolution->isVisible());
        counts = dialog->lblFileSolutionCounts->text().toStdString();
        QTest::mouseClick(dialog->btnCopyFileSolution, Qt::LeftButton);
        QTest::mouseClick(dialog->btnReplayFileSolution, Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    QApplication::clipboard()->clear();
    QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
    Frontend& ui = game.Ui();
    EXPECT_EQ(counts, "3 " + ui.LoadText(903) + ", 1 " + ui.LoadText(904));
    EXPECT_EQ(QApplication::clipboard()->text(), "rrR");
    ASSERT_EQ(game.ReplayMode, 1) << "Replay in the level info starts the replay";
    EXPECT_EQ(game.MoveCount, 0);

    auto* takeover = window->findChild<QPushButton*>("bbtTakeover");
    ASSERT_NE(takeover, nullptr);
    EXPECT_FALSE(takeover->isEnabled()) << "the file's steps never become the player's";
    QTest::mouseClick(window->findChild<QPushButton*>("bbtFastFwd"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&game] { return game.MoveCount == 3; }, 5000));
    EXPECT_TRUE(IsSolved(game));
    EXPECT_EQ(game.SolvedState, 0);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(game.ReplayMode, 0);
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_FALSE(IsSolved(game));
    EXPECT_EQ(game.ExtScores[0], 0);
    EXPECT_EQ(histories(), 0);

    // The player's own solve is stored as ever.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(window.get(), Qt::Key_Right);
    FireStepPacingToTheEnd(*window); // the solved test follows the last step's pause
    EXPECT_EQ(game.SolvedState, 1);
    EXPECT_EQ(game.ExtScores[0], 3);
    EXPECT_EQ(histories(), 1);
}

} // namespace
} // namespace quaderon::testing
