// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/builtin_levels.h"

#include "core/game.h"
#include "core/tags.h"
#include "core/undo.h"
#include "levels/level_start.h"
#include "levels/level_text.h"
#include "levels/take_number.h"

#include <algorithm>
#include <cstddef>

namespace quaderon {

extern const unsigned char BuiltInLevelTextData[];
extern const std::size_t BuiltInLevelTextDataSize;

const std::array<AuthorEntry, 6> LevelAuthors = {{
    {"mk", "Mira Kistenmacher"},
    {"tb", "Tobias Brettschieber"},
    {"lw", "Lotte Wandlauf"},
    {"jg", "Jasper Gangweg"},
    {"hq", "Hedda Quaderling"},
    {"or", "Otto Rollkasten"},
}};

namespace {

constexpr int FirstCreditedLevelAuthor = 0;
constexpr int OtherLevelsAuthor = 4;

bool StartsWith(const std::string& line, char ch)
{
    return !line.empty() && line.front() == ch;
}

// Replay is offered once the player has solved the level.
void RefreshBuiltInReplayCommand(Game& game, int n)
{
    const std::uint8_t mark = game.SolvedMarks[static_cast<std::size_t>(n)];
    const bool solved = mark == '1' || mark == 1;
    game.Commands.SetEnabled(Command::mnuVorspielen, solved);
}

} // namespace

std::string_view BuiltInLevelText()
{
    return {reinterpret_cast<const char*>(BuiltInLevelTextData), BuiltInLevelTextDataSize};
}

void BuildBuiltInLevelIndex(Game& game)
{
    BuildBuiltInLevelIndex(game, BuiltInLevelText());
}

void BuildBuiltInLevelIndex(Game& game, std::string_view text)
{
    game.BuiltInLines = SplitLines(text);
    const int lineCount = static_cast<int>(game.BuiltInLines.size());
    // Headers that the text lacks point past its end, so a missing level reads no lines.
    game.BuiltInLevelStart.fill(lineCount);
    std::size_t next = 1;
    for (int i = 0; i < lineCount && next < game.BuiltInLevelStart.size(); ++i)
        if (StartsWith(game.BuiltInLines[static_cast<std::size_t>(i)], ';'))
            game.BuiltInLevelStart[next++] = i;
}

void ExtractBuiltInLevel(Game& game, int n, BoardMap& board)
{
    if (n < 1 || n > BuiltInLevelCount)
        n = 1;
    const auto& lines = game.BuiltInLines;
    const int lineCount = static_cast<int>(lines.size());
    const int a = std::clamp(game.BuiltInLevelStart[static_cast<std::size_t>(n)], 0, lineCount);
    const int b = std::clamp(game.BuiltInLevelStart[static_cast<std::size_t>(n) + 1], a, lineCount);
    const int maxCol = game.MaxCol;
    const int maxRow = game.MaxRow;

    // The built-in levels are all laid out on the classic board.
    board.fill(cell::Floor);
    std::fill_n(board.begin(), ClassicShape.Cells(), cell::Wall);

    int tagLinesB = 0;
    int width = 0;
    int height = 0;
    for (int i = a + 1; i < b; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        if (StartsWith(line, 'b'))
            ++tagLinesB;
        if (StartsWith(line, 'b') || StartsWith(line, 'g'))
            continue;
        width = std::max(width, static_cast<int>(line.size()));
        ++height;
    }
    // Each tag line lengthens the block by one; the "b" correction keeps the rows centred.
    const int r0 = std::max(0, (maxRow + 2 - (b - a)) / 2) + tagLinesB;
    const int c0 = std::max(0, (maxCol + 1 - width) / 2);

    for (int i = a; i <= b && i < lineCount; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        const int k = i - a;
        if (StartsWith(line, 'b')) {
            game.BoxOrderText = line.substr(std::min<std::size_t>(2, line.size()));
        } else if (StartsWith(line, 'g')) {
            game.GoalOrderText = line.substr(std::min<std::size_t>(2, line.size()));
        } else {
            for (std::size_t j = 0; j < line.size(); ++j) {
                std::uint8_t code = 0;
                if (!CharToCell(line[j], code))
                    break;
                const int col = c0 + static_cast<int>(j);
                const int row = r0 + k - 1;
                if (ClassicShape.Contains(col, row))
                    board[static_cast<std::size_t>(ClassicShape.Idx(col, row))] = code;
            }
        }
        if (k > maxRow)
            break;
    }

    game.OddWidth = width % 2;
    game.OddHeight = height % 2;
}

std::string BuiltInLevelPanelText(Game& game, int n)
{
    if (n <= StandardLevelCount)
        return game.Ui().LoadText(939) + " " + std::to_string(n);
    return "Plus" + std::to_string(n - StandardLevelCount);
}

std::string BuiltInLevelCaption(Game& game, int n)
{
    Frontend& ui = game.Ui();
    std::string caption = std::string(AppTitle) + game.PlayerSuffix + " - " + ui.LoadText(939);
    if (n <= StandardLevelCount)
        caption += " " + std::to_string(n);
    else
        caption += " Plus " + std::to_string(n - StandardLevelCount);
    return caption + " - " + ui.LoadText(901) + ": " + game.LevelAuthor;
}

void StartBuiltInLevel(Game& game, int n)
{
    // The board of an unknown number is level 1, so everything else names level 1 too.
    if (n < 1 || n > BuiltInLevelCount)
        n = 1;
    Frontend& ui = game.Ui();

    game.WallStyle = (n + 2) % 5;
    game.ExternalLevel = 0;
    game.ClipboardLevel = 0;
    game.CustomLevel = 0;

    ResetPlayForLevelStart(game);

    ui.SetLevelPanel(BuiltInLevelPanelText(game, n));
    if (n <= StandardLevelCount)
        game.LastStandardLevel = static_cast<std::uint8_t>(n);
    else
        game.LastPlusLevel = static_cast<std::uint8_t>(n);

    game.LevelAuthor = std::string(LevelAuthors[n == 1 ? FirstCreditedLevelAuthor : OtherLevelsAuthor].Name);
    game.LevelTitle.clear();
    game.LimitText.clear();
    game.MoveLimit = NoLimit;
    game.PushLimit = NoLimit;
    game.CommentLines.clear();
    game.TagsActive = 0;
    game.TagsMustMatch = 0;
    game.BoxOrder[0] = 0;
    game.GoalOrder[0] = 0;

    ui.RefreshRecordsPanel();

    game.Shape = ClassicShape;
    game.SizeMode = 5;
    const SizeLimits limits = LimitsForSizeMode(game.SizeMode);
    game.MaxCol = limits.MaxCol;
    game.MaxRow = limits.MaxRow;
    ExtractBuiltInLevel(game, n, game.Board);
    game.LastBuiltInLevel = static_cast<std::uint8_t>(n);

    game.BoxTags.fill(0);
    game.GoalTags.fill(0);
    if (n > StandardLevelCount && game.NumberedLevels) {
        ParseOrderText(game.GoalOrderText, game.GoalOrder);
        ParseOrderText(game.BoxOrderText, game.BoxOrder);
        game.SourceBoard = game.Board;
        AssignTags(game);
    }

    ui.UpdateBoardGeometry();

    ui.SetCaption(BuiltInLevelCaption(game, n));

    game.Commands.SetEnabled(Command::mnuNxtLevel, n != BuiltInLevelCount);
    game.Commands.SetEnabled(Command::mnuVorigLevel, true);

    game.HistoryUnchanged = 1;
    game.SolvedState = 0;
    RefreshBuiltInReplayCommand(game, n);
    ui.CommandsChanged();

    RedrawWholeBoard(game);

    const std::int64_t now = ui.NowMs();
    game.LevelStartMs = game.KeptElapsedMs >= 0 ? now - game.KeptElapsedMs : now;
    game.KeptElapsedMs = -1;

    game.StartBoard = game.Board;
    game.LevelNumber = static_cast<std::uint8_t>(n);
}

} // namespace quaderon
