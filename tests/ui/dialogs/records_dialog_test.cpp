// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs/records_dialog.h"

#include "core/game.h"
#include "levels/history.h"
#include "levels/scores.h"
#include "support/fake_frontend.h"

#include <QAccessible>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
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
        ui.Texts[515] = "by moves";
        ui.Texts[520] = "by pushes";
        ui.Texts[837] = "Level|Moves|Pushes|Pusher's square";
        game.BestByMoves[7] = {97, 35};
        game.BestByPushes[7] = {101, 30};
        game.BestByMoves[61] = {120, 30};
        game.BestByPushes[61] = {130, 25};
    }

    // The cells of the list's row `index` counted from the top row in sight.
    static QStringList RowCells(const TfrmRekorde& dialog, int index)
    {
        const QAbstractItemModel* model = dialog.lvwRecords->model();
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(dialog.FirstShown() + index, column).data().toString();
        return cells;
    }
    static bool Highlighted(const TfrmRekorde& dialog, int index)
    {
        return dialog.lvwRecords->selectionModel()->isRowSelected(dialog.FirstShown() + index);
    }
    static QColor TextColour(const TfrmRekorde& dialog, int index)
    {
        return dialog.lvwRecords->model()
            ->index(dialog.FirstShown() + index, 0)
            .data(Qt::ForegroundRole)
            .value<QColor>();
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
        {1, "1", 1, "Go to level 01"},       {7, "1", 7, "Go to level 07"},
        {8, "1", 8, "Go to level 08"},       {73, "PL 6", 8, "Go to level PL13"},
        {74, "PL 6", 9, "Go to level PL14"}, {80, "PL 6", 15, "Go to level PL20"},
    };
    for (const auto& c : cases) {
        dialog.SetPosition(c.position);
        EXPECT_EQ(RowCells(dialog, 0).value(0), c.firstRow) << c.position;
        EXPECT_EQ(dialog.btnOK->text(), c.okCaption);
        EXPECT_EQ(dialog.Position(), c.position);
        for (int i = 0; i < RecordsRows; ++i)
            EXPECT_EQ(Highlighted(dialog, i), i + 1 == c.selectedRow) << c.position << " row " << i + 1;
    }

    // Plus rows in red, standard rows in the window-text colour.
    dialog.SetPosition(60);
    EXPECT_EQ(RowCells(dialog, 0).value(0), "53");
    EXPECT_NE(TextColour(dialog, 0), QColor(Qt::red));
    EXPECT_EQ(TextColour(dialog, 14), QColor(Qt::red));
    // An unsolved level shows dashes where a solved one shows its records.
    EXPECT_EQ(RowCells(dialog, 14), QStringList({"PL 7", "-", "-", "-", "-"}));
    dialog.SetPosition(61);
    EXPECT_EQ(RowCells(dialog, 7), QStringList({"PL 1", "120", "30", "130", "25"}));
}

TEST_F(RecordsDialogTest, AScreenReaderFindsATableWithColumnNamesAndTheSelectedRow)
{
    TfrmRekorde dialog(game, folder);
    dialog.Prepare("Anna", 61);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dialog.lvwRecords);
    ASSERT_TRUE(list && list->tableInterface());
    EXPECT_EQ(list->role(), QAccessible::Table);
    EXPECT_EQ(list->text(QAccessible::Name), "Best solution (Anna)");
    QAccessibleTableInterface* table = list->tableInterface();
    EXPECT_EQ(table->rowCount(), BuiltInLevelCount);
    const QStringList spoken = {"Level", "by moves: Moves", "by moves: Pushes", "by pushes: Moves",
                                "by pushes: Pushes"};
    const QStringList cells = {"PL 1", "120", "30", "130", "25"};
    ASSERT_EQ(table->columnCount(), spoken.size());
    for (int column = 0; column < table->columnCount(); ++column) {
        QAccessibleInterface* cell = table->cellAt(60, column);
        ASSERT_TRUE(cell && cell->tableCellInterface()) << column;
        EXPECT_EQ(cell->text(QAccessible::Name), cells[column]);
        EXPECT_TRUE(cell->state().selected) << column;
        const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
        ASSERT_EQ(headers.size(), 1) << column;
        EXPECT_EQ(headers.front()->text(QAccessible::Name), spoken[column]);
    }
    EXPECT_FALSE(table->cellAt(59, 0)->state().selected);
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

    // A level solved only with the solver's moves has no record to export, but its solution can be copied.
    std::ofstream(folder / "int6.xht", std::ios::binary) << "\r\n\r\n#solver:RRuL\r\n";
    dialog.SetPosition(6);
    EXPECT_FALSE(dialog.Button2->isEnabled());
    EXPECT_FALSE(dialog.Button3->isEnabled());
    ASSERT_TRUE(dialog.btnCopySolution->isEnabled());
    QTest::mouseClick(dialog.btnCopySolution, Qt::LeftButton);
    EXPECT_EQ(ui.Clipboard, "RRuL");
}

TEST_F(RecordsDialogTest, ClickSelectsWithoutScrollingAndDoubleClickChooses)
{
    TfrmRekorde dialog(game, folder);
    game.LevelNumber = 40;
    QTableView* list = dialog.lvwRecords;
    // Where row `index` from the top of the list is on the screen.
    const auto shownRow = [&](int index) {
        return list->visualRect(list->model()->index(dialog.FirstShown() + index, 1)).center();
    };
    // The top row in sight, as the screen has it.
    const auto topLevel = [&] { return list->rowAt(1) + 1; };
    // Double click on the third row once the dialog runs.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(topLevel(), 33);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, shownRow(0));
        EXPECT_EQ(dialog.Position(), 33);
        EXPECT_EQ(dialog.FirstShown(), 32); // not scrolled
        EXPECT_EQ(topLevel(), 33);
        EXPECT_TRUE(Highlighted(dialog, 0));
        // Scrolled as the wheel or the scroll bar does, a click still picks the row in sight.
        list->verticalScrollBar()->setValue(50);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, shownRow(0));
        EXPECT_EQ(dialog.Position(), 51);
        EXPECT_EQ(topLevel(), 51);
        // A double click as the mouse makes it: a click, then the second press.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, shownRow(2));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, shownRow(2));
    });
    EXPECT_EQ(RunRecordsDialog(dialog, game, ""), 53);

    // Keys move the choice and bring it to the eighth row; Page Down goes seven on, Return chooses.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(dialog.Position(), 41);
        EXPECT_EQ(topLevel(), 34);
        QTest::keyClick(list, Qt::Key_PageDown);
        EXPECT_EQ(dialog.Position(), 48);
        EXPECT_EQ(topLevel(), 41);
        EXPECT_TRUE(Highlighted(dialog, 7));
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(RunRecordsDialog(dialog, game, ""), 48);

    QTimer::singleShot(0, &dialog, [&] {
        dialog.SetPosition(61);
        QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    });
    EXPECT_EQ(RunRecordsDialog(dialog, game, ""), 0);

    QTimer::singleShot(0, &dialog, [&] {
        dialog.SetPosition(61);
        EXPECT_EQ(topLevel(), 54);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(RunRecordsDialog(dialog, game, ""), 61);
}

} // namespace
} // namespace quaderon::testing
