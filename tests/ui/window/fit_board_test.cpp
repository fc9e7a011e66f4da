// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"
#include "support/board_fixture.h"
#include "ui/window/board_area.h"
#include "ui/window/command_ui.h"
#include "ui/window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/qt_app.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <memory>

namespace quaderon::testing {
namespace {

// The real main window, offscreen, with the board fitted to it or not.
class FitBoardTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        SetBoard(game(), {"########", "#@    .#", "#   $  #", "########"}, 3, 3);
        game().LevelNumber = 1;
        RedrawWholeBoard(game());
    }

    const BoardGeometry& Squares() { return window->Renderer().Geometry(); }
    QWidget* StatusRow() { return window->findChild<QWidget*>("pnlGrp"); }

    // The layout follows a resize once the events have run; a size from outside is undone after 250 ms.
    void Settle() { QTest::qWait(400); }
    void ResizeTo(QSize size)
    {
        window->resize(size);
        Settle();
    }
    void ToggleByKey()
    {
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        Settle();
    }
    void Click(int col, int row)
    {
        const QRect square = window->Renderer().SquareRect(col, row);
        const QPoint at = window->Board()->BoardRect().topLeft() + square.center();
        QTest::mouseMove(window->Board(), at);
        QTest::mouseClick(window->Board(), Qt::LeftButton, Qt::NoModifier, at);
        FireStepPacingToTheEnd(*window); // the walk, square by square
    }
    // The status row lies at the bottom of the client area, as wide as the board, below it.
    void ExpectStatusRowAtTheBottom()
    {
        const QRect board = window->Board()->BoardRect();
        const QRect row = StatusRow()->geometry();
        EXPECT_EQ(row.bottom(), window->Board()->height() - 2);
        EXPECT_GT(row.top(), board.bottom());
        EXPECT_EQ(row.left(), board.left());
        EXPECT_EQ(row.width(), board.width());
    }
};

TEST_F(FitBoardTest, TheBoardGrowsWithTheWindowAndGoesBackWhenTurnedOff)
{
    const QSize fixed = window->FixedSize();
    const QSize plainImage = window->Renderer().Image().size();
    ASSERT_EQ(Squares().W, 39);

    // Off, the window keeps its one size.
    ResizeTo(fixed + QSize(400, 300));
    EXPECT_EQ(window->size(), fixed);
    EXPECT_EQ(Squares().W, 39);

    // On by its key: the window takes any size and the squares grow with it, in proportion.
    ToggleByKey();
    EXPECT_TRUE(game().Prefs.FitBoard);
    EXPECT_TRUE(window->Commands().Action(Control::mnuFitBoard)->isChecked());
    ResizeTo(fixed + QSize(400, 300));
    EXPECT_EQ(window->size(), fixed + QSize(400, 300));
    const int grown = Squares().W;
    EXPECT_GT(grown, 39);
    EXPECT_NEAR(double(Squares().W) / Squares().H, 39.0 / 29.0, 0.05);
    EXPECT_EQ(window->Board()->BoardRect().size(), window->Renderer().Image().size());
    ExpectStatusRowAtTheBottom();

    // The mouse finds the squares of the grown board: a click walks the pusher there.
    Click(8, 4);
    EXPECT_EQ(game().PusherCol, 8);
    EXPECT_EQ(game().PusherRow, 4);

    ResizeTo(fixed + QSize(900, 700));
    EXPECT_GT(Squares().W, grown);
    ExpectStatusRowAtTheBottom();
    // Smaller than the plain board: the squares shrink, down to a size that keeps the status row usable.
    ResizeTo(QSize(200, 200));
    EXPECT_LT(Squares().W, 39);
    EXPECT_GE(StatusRow()->width(), 480);

    // Off by the menu: the plain board and the window's one size again; the position stays.
    window->Commands().Action(Control::mnuFitBoard)->trigger();
    Settle();
    EXPECT_FALSE(game().Prefs.FitBoard);
    EXPECT_EQ(window->Renderer().Image().size(), plainImage);
    EXPECT_EQ(Squares().W, 39);
    EXPECT_EQ(window->size(), fixed);
    EXPECT_EQ(game().PusherCol, 8);
    Click(5, 4);
    EXPECT_EQ(game().PusherCol, 5);
}

TEST_F(FitBoardTest, TheOptionAndTheWindowSizeAreKeptForTheNextStart)
{
    const auto closeWindow = [this] {
        QTimer::singleShot(50, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                QTest::keyClick(dialog, Qt::Key_Return); // quit? yes
        });
        window->close();
        window.reset();
    };
    ToggleByKey();
    // Larger than the smallest fitted window, within the (offscreen) screen.
    const QSize chosen = window->minimumSize() + QSize(150, 120);
    ASSERT_TRUE(window->screen()->availableSize().expandedTo(chosen) == window->screen()->availableSize());
    ResizeTo(chosen);
    ASSERT_EQ(window->size(), chosen);
    const int squareWidth = Squares().W;
    closeWindow();

    window = OpenTestWindow(home.path());
    ASSERT_TRUE(window);
    EXPECT_TRUE(game().Prefs.FitBoard);
    Settle();
    EXPECT_EQ(window->size(), chosen);
    EXPECT_EQ(Squares().W, squareWidth);
    ExpectStatusRowAtTheBottom();

    // Without the option the window keeps its fixed size, whatever was kept for the fitted board.
    ToggleByKey();
    closeWindow();
    window = OpenTestWindow(home.path());
    ASSERT_TRUE(window);
    Settle();
    EXPECT_EQ(window->size(), window->FixedSize());
}

} // namespace
} // namespace quaderon::testing
