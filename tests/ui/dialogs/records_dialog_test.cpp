// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs/records_dialog.h"

#include "core/game.h"
#include "levels/history.h"
#include "levels/scores.h"
#include "support/fake_frontend.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "support/qt_app.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

// Keeps what a dialog puts on the clipboard.
class ClipboardFrontend : public FakeFrontend {
public:
    std::string Clipboard;
    void SetClipboardText(const std::string& text) override { Clipboard = text; }
};

class RecordsDialogTest : public ::testing::Test {
protected:
    TempFolder temp{"quaderon-records-dialog"};
    fs::path folder = temp.Path();
    ClipboardFrontend ui;
    Game game{ui};

    void SetUp() override
    {
        TestApplication();
        ui.Texts[557] = "Go to level";
        ui.Texts[510] = "Best solution (";
        game.BestByMoves[7] = {97, 35};
        game.BestByPushes[7] = {101, 30};
        game.BestByMoves[61] = {120, 30};
        game.BestByPushes[61] = {130, 25};
    }

    static QString RowText(const TfrmRekorde& dialog, int index) { return dialog.Row(index)->text(); }
    static bool Highlighted(const TfrmRekorde& dialog, int index)
    {
        const QLabel* row = dialog.Row(index);
        return row->palette().color(QPalette::Window) == dialog.palette().color(QPalette::Highlight);
    }
};

TEST_F(RecordsDialogTest, RowsFollowThePositionAndShowTheSelection)
{
    TfrmRekorde dialog(game, folder);
    dialog.Prepare("Anna", 7);
    EXPECT_EQ(dialog.Label2->text(), "Best solution (Anna)");
    EXPECT_EQ(dialog.windowTitle(), "Go to level ...");

    struct Case {
        int position;
        const char* firstRow;
        int selectedRow; // 1-based
        const char* okCaption;
    } cases[] = {
        {1, "   1", 1, "Go to level 01"},    {7, "   1", 7, "Go to level 07"},
        {8, "   1", 8, "Go to level 08"},    {73, "PL 6", 8, "Go to level PL13"},
        {74, "PL 6", 9, "Go to level PL14"}, {80, "PL 6", 15, "Go to level PL20"},
    };
    for (const auto& c : cases) {
        dialog.SetPosition(c.position);
        EXPECT_TRUE(RowText(dialog, 0).startsWith(c.firstRow)) << c.position;
        EXPECT_EQ(dialog.btnOK->text(), c.okCaption);
        for (int i = 0; i < RecordsRows; ++i)
            EXPECT_EQ(Highlighted(dialog, i), i + 1 == c.selectedRow) << c.position << " row " << i + 1;
    }

    // Plus rows in red, standard rows in the window-text colour.
    dialog.SetPosition(60);
    EXPECT_TRUE(RowText(dialog, 0).startsWith("  53"));
    EXPECT_NE(dialog.Row(0)->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(dialog.Row(14)->palette().color(QPalette::WindowText), QColor(Qt::red));
    // An unsolved level shows dashes where a solved one shows its records.
    EXPECT_EQ(RowText(dialog, 14), "PL 7       -    -      -    -");
}

TEST_F(RecordsDialogTest, ExportButtonsOnlyForStoredSolutionsAndTheFileNameInQuotes)
{
    std::string his(HisRecordSize * HisRecordCount, '-');
    his[6 * HisRecordSize] = '7';
    his.replace(6 * HisRecordSize + 1, 5, "luRdD");
    std::ofstream(folder / "quaderon.his", std::ios::binary) << his;

    TfrmRekorde dialog(game, folder);
    dialog.Prepare("", 6);
    EXPECT_FALSE(dialog.Button2->isEnabled());
    EXPECT_FALSE(dialog.Button3->isEnabled());
    EXPECT_FALSE(dialog.btnCopySolution->isEnabled());
    EXPECT_EQ(dialog.Panel8->text(), "\"sol06?.txt\"");

    dialog.SetPosition(7);
    ASSERT_TRUE(dialog.Button2->isEnabled());
    EXPECT_TRUE(dialog.Button3->isEnabled());
    EXPECT_EQ(dialog.Panel8->text(), "\"sol07?.txt\"");
    QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    const fs::path exported = folder / "sol07m.txt";
    EXPECT_EQ(dialog.Panel8->text(), "\"" + QString::fromStdString(exported.string()) + "\"");
    std::ifstream in(exported, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "luRdD");
    // The same solution as text for the clipboard.
    ASSERT_TRUE(dialog.btnCopySolution->isEnabled());
    QTest::mouseClick(dialog.btnCopySolution, Qt::LeftButton);
    EXPECT_EQ(ui.Clipboard, "luRdD");
}

TEST_F(RecordsDialogTest, ClickSelectsWithoutScrollingAndDoubleClickChooses)
{
    TfrmRekorde dialog(game, folder);
    game.LevelNumber = 40;
    // Double click on the third row once the dialog runs.
    QTimer::singleShot(0, &dialog, [&] {
        QTest::mouseClick(dialog.Row(0), Qt::LeftButton);
        EXPECT_EQ(dialog.Position(), 33);
        EXPECT_EQ(dialog.FirstShown(), 32); // not scrolled
        EXPECT_TRUE(Highlighted(dialog, 0));
        QTest::mouseDClick(dialog.Row(2), Qt::LeftButton);
    });
    EXPECT_EQ(RunRecordsDialog(dialog, game, ""), 35);

    QTimer::singleShot(0, &dialog, [&] {
        dialog.scrLevel1->setValue(61);
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    });
    EXPECT_EQ(RunRecordsDialog(dialog, game, ""), 0);

    QTimer::singleShot(0, &dialog, [&] {
        dialog.scrLevel1->setValue(61);
        EXPECT_TRUE(RowText(dialog, 7).startsWith("PL 1     120   30"));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(RunRecordsDialog(dialog, game, ""), 61);
}

} // namespace
} // namespace quaderon::testing
