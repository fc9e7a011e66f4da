// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"
#include "levels/level_parser.h"
#include "ui/window/board_area.h"
#include "ui/window/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "support/corpus.h"
#include "support/qt_app.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quaderon::testing {
namespace {

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Joined(const std::vector<std::string>& rows)
{
    std::string text;
    for (const auto& row : rows)
        text += row + "\r\n";
    return text;
}

// A walled room of cols x rows with the pusher near the left wall and a box and goal beside it.
std::vector<std::string> Room(int cols, int rows)
{
    std::vector<std::string> lines(static_cast<std::size_t>(rows),
                                   "#" + std::string(static_cast<std::size_t>(cols - 2), ' ') + "#");
    lines.front() = lines.back() = std::string(static_cast<std::size_t>(cols), '#');
    lines[2].replace(1, 4, " @$.");
    return lines;
}

// Boards bigger than the classic one, through the real window with the player's keys, clicks and drops.
class BigBoardTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(levels.isValid());
        WindowTest::SetUp();
    }

    QString Write(const char* name, const std::string& text)
    {
        const QString path = levels.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        return path;
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.get(), static_cast<Qt::Key>(key), modifiers);
        FireStepPacingToTheEnd(*window);
    }
    void Drop(const QString& file)
    {
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(file)});
        const QPoint at(window->width() / 2, window->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(window.get())->event(&enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(window.get())->event(&drop);
        delete mime;
    }
    void Paste(const std::string& text)
    {
        QApplication::clipboard()->setText(QString::fromStdString(text));
        Key(Qt::Key_Insert, Qt::ShiftModifier);
    }
    bool PusherInView()
    {
        const QRect square = window->Renderer().SquareRect(game().PusherCol, game().PusherRow);
        return window->Renderer().Image().rect().contains(square);
    }
    bool Solved() const { return window->SolvedButton("cmdGeloest")->isVisible(); }

    QTemporaryDir levels;
};

// XSokoban's first level (public domain) with a wall standing apart at column 45: wider than the classic
// board, so it opens on a board of its own; its known solution, pasted, solves it, and the record is kept
// for the next session.
TEST_F(BigBoardTest, AKnownSolutionPastedSolvesAPublicLevelOnABigBoardAndItsRecordIsKept)
{
    const std::filesystem::path corpus = CorpusFolder();
    const LevelText level = ParseLevel(SplitLines(ReadText(corpus / "xsokoban.txt")), 1);
    ASSERT_FALSE(level.Rows.empty());
    std::string solution;
    for (const CorpusSolution& s : ReadSolutions(corpus / "xsokoban.solutions.txt"))
        if (s.Level == 1)
            solution = s.Steps;
    ASSERT_FALSE(solution.empty());
    std::vector<std::string> rows = level.Rows;
    rows[0].resize(44, ' ');
    rows[0] += '#';
    const QString file = Write("wide.xsb", Joined(rows));

    Drop(file);
    EXPECT_EQ(game().Shape, (BoardShape{47, static_cast<int>(rows.size()) + 2}));
    EXPECT_EQ(game().ExtScores[0], 0);
    Paste(solution);
    EXPECT_TRUE(Solved());
    EXPECT_EQ(game().MoveCount, static_cast<int>(solution.size()));

    // The history lies beside the level, and the next session reads the record back.
    QDirIterator histories(levels.path(), {"wide.xht"}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(histories.hasNext());
    window.reset();
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    Drop(file);
    EXPECT_EQ(game().ExtScores[0], static_cast<int>(solution.size()));
}

// + and - zoom a big board in and out; walking on, the part in view follows the pusher. On the classic
// board the keys change nothing.
TEST_F(BigBoardTest, PlusAndMinusZoomABigBoardAndTheViewFollowsThePusher)
{
    Drop(Write("room.xsb", Joined(Room(120, 60))));
    ASSERT_FALSE(game().Shape.Classic());
    const int squareWidth = window->Renderer().Geometry().W;
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Plus);
    EXPECT_EQ(window->Renderer().Zoom(), 4);
    EXPECT_EQ(window->Renderer().Geometry().W, 4 * squareWidth);
    Key(Qt::Key_Down);
    for (int i = 0; i < 100; ++i) {
        Key(Qt::Key_Down);
        Key(Qt::Key_Right);
        ASSERT_TRUE(PusherInView()) << "after " << i << " steps right";
    }
    EXPECT_GT(game().PusherCol, 90);
    for (int i = 0; i < 6; ++i)
        Key(Qt::Key_Minus);
    EXPECT_EQ(window->Renderer().Zoom(), 1);
    EXPECT_EQ(window->Renderer().Geometry().W, squareWidth);

    // A new level starts whole, and the classic board has no zoom.
    Key(Qt::Key_Plus);
    EXPECT_EQ(window->Renderer().Zoom(), 2);
    Drop(Write("small.xsb", Joined(Room(12, 6))));
    EXPECT_EQ(game().Shape, ClassicShape);
    EXPECT_EQ(window->Renderer().Zoom(), 1);
    const int moves = game().MoveCount;
    Key(Qt::Key_Plus);
    EXPECT_EQ(window->Renderer().Zoom(), 1);
    EXPECT_EQ(game().MoveCount, moves);
}

// A click on a big board walks there however far it is: here more than a thousand steps through a winding
// corridor.
TEST_F(BigBoardTest, AClickWalksAnyDistanceOnABigBoard)
{
    std::vector<std::string> rows(41, std::string(60, '#'));
    for (int r = 1; r < 40; r += 2) {
        rows[static_cast<std::size_t>(r)].replace(1, 58, std::string(58, ' '));
        if (r + 1 < 40)
            rows[static_cast<std::size_t>(r + 1)][(r / 2) % 2 == 0 ? 58 : 1] = ' ';
    }
    rows[1][1] = '@';
    rows[2][3] = '$'; // a box and a goal in pockets off the corridor
    rows[4][5] = '.';
    Drop(Write("winding.xsb", Joined(rows)));
    ASSERT_FALSE(game().Shape.Classic());
    const int col = 1 + 1, row = 39 + 1; // the far end of the corridor, one in from the margin
    const QPoint at =
        window->Board()->BoardRect().topLeft() +
        (QPointF(window->Renderer().SquareRect(col, row).center()) / window->Renderer().DevicePixelRatio())
            .toPoint();
    QTest::mouseMove(window->Board(), at);
    QTest::mouseClick(window->Board(), Qt::LeftButton, Qt::NoModifier, at);
    FireStepPacingToTheEnd(*window);
    EXPECT_EQ(game().PusherCol, col);
    EXPECT_EQ(game().PusherRow, row);
    EXPECT_GT(game().MoveCount, 1000);
    EXPECT_EQ(game().PushCount, 0);
}

} // namespace
} // namespace quaderon::testing
