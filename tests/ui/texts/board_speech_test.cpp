// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/texts/board_speech.h"
#include "ui/texts/string_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quaderon {
namespace {

// A board from level rows placed at column 1, row 1, as the coordinate panel counts from there.
struct SmallBoard {
    BoardMap board{};
    BoardSpeech::View view;

    explicit SmallBoard(const std::vector<std::string>& rows)
    {
        view.Board = &board;
        view.LeftCol = 1;
        view.TopRow = 1;
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
                std::uint8_t code = 0;
                EXPECT_TRUE(CharToCell(rows[r][c], code)) << rows[r][c];
                board[ClassicShape.Idx(c + 1, r + 1)] = code;
                if (code & cell::PusherBit) {
                    view.PusherCol = c + 1;
                    view.PusherRow = r + 1;
                }
            }
    }
};

BoardSpeech SpeechIn(int language)
{
    return BoardSpeech([language](int id) { return StringTable::BuiltIn().Text(id + language); });
}

TEST(BoardSpeechTest, DescriptionTellsThePusherSquareAndEachDirection)
{
    struct Case {
        std::vector<std::string> rows;
        const char* expected;
    };
    const Case cases[] = {
        // Boxes: what lies behind one decides the push.
        {{"#######", "#.$@$ #", "#  #  #", "#######"},
         "Pusher at 3, 1. left: box, then goal; up: wall; right: box, then floor; down: wall."},
        // On a goal, a box on a goal against a wall, and a box against another box.
        {{"#####", "# * #", "#$+ #", "#$  #", "#####"},
         "Pusher at 2, 2, goal. left: box, then wall; up: box on goal, then wall; right: floor; down: "
         "floor."},
        {{"####", "#@$$ ", "####"},
         "Pusher at 1, 1. left: wall; up: wall; right: box, then box; down: wall."},
    };
    const BoardSpeech speech = SpeechIn(LanguageEnglish);
    for (const Case& c : cases) {
        SmallBoard b(c.rows);
        EXPECT_EQ(speech.Description(b.view), c.expected) << c.rows[1];
    }
}

TEST(BoardSpeechTest, NameSaysTheLevelAndWhatIsLeftInEveryLanguage)
{
    SmallBoard b({"######", "#@$.*#", "######"});
    const BoardSpeech::Place third{"3", 60};
    EXPECT_EQ(SpeechIn(LanguageEnglish).Name(b.view, third), "Level 3 of 60, 2 boxes, 1 on goals");
    EXPECT_EQ(SpeechIn(LanguageGerman).Name(b.view, third), "Level 3 von 60, 2 Kisten, 1 auf Zielen");
    EXPECT_EQ(SpeechIn(LanguageSpanish).Name(b.view, third), "Nivel 3 de 60, 2 cajas, 1 en destinos");
    // A level without a place in a set: only what is left.
    EXPECT_EQ(SpeechIn(LanguageEnglish).Name(b.view, {}), "2 boxes, 1 on goals");
    EXPECT_EQ(SpeechIn(LanguageGerman).Description(b.view),
              "Männchen auf 1, 1. links: Wand; oben: Wand; rechts: Kiste, dahinter Ziel; unten: Wand.");
}

TEST(BoardSpeechTest, RowColumnAndBoxesReadTheLevelOnly)
{
    // Floor outside the walls is no part of the row.
    SmallBoard b({"  #####", "  #. ##", "###$@ #", "#  $. #", "#######"});
    const BoardSpeech speech = SpeechIn(LanguageEnglish);
    EXPECT_EQ(speech.RowAndColumn(b.view), "Row 2: wall, wall, wall, box, pusher, floor, wall. "
                                           "Column 4: wall, floor, pusher, goal, wall");
    EXPECT_EQ(speech.BoxesAndGoals(b.view), "Boxes off goals: 3, 2; 3, 3. Free goals: 3, 1; 4, 3");
    SmallBoard solved({"#####", "#@**#", "#####"});
    EXPECT_EQ(speech.BoxesAndGoals(solved.view), "Boxes off goals: none. Free goals: none");
}

TEST(BoardSpeechTest, AnnouncementSaysWhatChanged)
{
    const BoardSpeech speech = SpeechIn(LanguageEnglish);
    const BoardSpeech::Place place{"7", 60};
    SmallBoard start({"#######", "#@ $ .#", "#######"});
    SmallBoard walked({"#######", "# @$ .#", "#######"});
    SmallBoard pushed({"#######", "#  @$.#", "#######"});
    SmallBoard solved({"#######", "#   @*#", "#######"});
    const auto take = [](const SmallBoard& b, int moves, int pushes, bool done = false,
                         const char* level = "7") {
        return BoardSpeech::Take(b.view, level, moves, pushes, done);
    };

    struct Case {
        BoardSpeech::Snapshot before, after;
        const SmallBoard* now;
        std::string expected;
    };
    const Case cases[] = {
        {take(start, 0, 0), take(walked, 1, 0), &walked, "Moved to 2, 1"},
        {take(walked, 1, 0), take(pushed, 2, 1), &pushed, "Pushed box to 4, 1, 0 of 1 on goals"},
        {take(pushed, 2, 1), take(walked, 1, 0), &walked, "Undone: Pushed box to 3, 1, 0 of 1 on goals"},
        {take(walked, 1, 0), take(start, 0, 0), &start, "Undone: Moved to 1, 1"},
        {take(pushed, 2, 1), take(solved, 3, 2, true), &solved, "Solved in 3 moves, 2 pushes"},
        {take(start, 0, 0), take(start, 0, 0), &start, ""},
        {take(solved, 3, 2, true), take(start, 0, 0, false, "8"), &start,
         "Level 7 of 60, 1 boxes, 0 on goals. Pusher at 1, 1. left: wall; up: wall; right: floor; down: "
         "wall."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(speech.Announcement(c.before, c.after, c.now->view, place), c.expected) << c.expected;
}

} // namespace
} // namespace quaderon
