#include "levels/level_text.h"

#include "core/game.h"
#include "core/tags.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "levels/level_start.h"
#include "levels/take_number.h"

#include <algorithm>
#include <cctype>

namespace quaderon {

namespace {

constexpr std::size_t MaxRowLength = BoardCols;
constexpr std::size_t MaxCountedRows = BoardRows - 1;
constexpr std::string_view WallColourKeys = "color grecolor yelcolor purcolor redcolor blucolor aqu";

char Lower(char ch)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
}

std::string ToLower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

// The line starts with keyword (compared without case) and is longer than minLength.
bool KeywordLine(std::string_view line, std::string_view keyword, std::size_t minLength)
{
    if (line.size() <= minLength || line.size() < keyword.size())
        return false;
    for (std::size_t i = 0; i < keyword.size(); ++i)
        if (Lower(line[i]) != keyword[i])
            return false;
    return true;
}

std::string DropFront(std::string_view line, std::size_t count)
{
    return std::string(line.substr(std::min(count, line.size())));
}

std::string FileNameOnly(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LimitPart(Game& game)
{
    return " - " + game.Ui().LoadText(937) + ": " + game.LimitText;
}

void ParseLimits(Game& game)
{
    std::string rest = game.LimitText;
    const std::int32_t moves = TakeNumber(rest);
    const std::int32_t pushes = TakeNumber(rest);
    game.MoveLimit = moves == 0 ? NoLimit : moves;
    game.PushLimit = pushes == 0 ? NoLimit : pushes;
}

// An order line: the keyword, one space if there is one, then the numbers.
void ReadOrderLine(std::string_view line, std::size_t keywordLength, std::array<std::int32_t, 60>& list)
{
    std::string_view rest = line.substr(keywordLength);
    if (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    ParseOrderText(std::string(rest), list);
}

void HandleCommentLine(Game& game, const std::string& line)
{
    game.CommentLines.push_back(line);
    if (game.NumberedLevels && KeywordLine(line, "goalorder", 9)) {
        ReadOrderLine(line, 9, game.GoalOrder);
        return;
    }
    if (game.NumberedLevels && KeywordLine(line, "boxorder", 8)) {
        ReadOrderLine(line, 8, game.BoxOrder);
        return;
    }
    if (game.WallStyleOverride != -1 || line.empty())
        return;
    const std::size_t found = WallColourKeys.find(ToLower(std::string_view(line).substr(0, 9)));
    if (found != std::string_view::npos)
        game.WallStyleOverride = static_cast<int>((found + 1) / 9);
}

// Where level n begins, or FileLines.size() when the text has no such level.
std::size_t LocateLevel(Game& game, int n)
{
    const auto& lines = game.FileLines;
    if (game.ScreenFileMode) {
        game.ScreenFileMode = 0;
        game.LevelCount = 1;
        return 0;
    }
    const bool firstIsRow = !lines.empty() && IsBoardRow(lines[0]);
    if (firstIsRow && n == 1) {
        game.LevelCount = 1;
        return 0;
    }
    int begun = firstIsRow ? 1 : 0;
    int titleMetAt = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!IsBoardRow(line)) {
            if (!line.empty() && line.front() == '\'') {
                game.DisplayTitle = line;
                titleMetAt = begun;
            }
            if (i + 1 == lines.size() || IsBoardRow(lines[i + 1])) {
                ++begun;
                if (begun == n) {
                    game.LevelCount = n;
                    return i + 1;
                }
            }
        }
        // A title line belongs to the level that follows it.
        if (titleMetAt != n - 1) {
            game.DisplayTitle.clear();
            titleMetAt = -1;
        }
    }
    return lines.size();
}

std::string CaptionStart(Game& game)
{
    return std::string(AppTitle) + game.PlayerSuffix + " - " + game.SourceName + " - ";
}

void SetNavigationEnabled(Game& game)
{
    for (auto name : {"mnuNxtLevel", "tbnNxtLvl", "pmnNxtLvl", "mnuVorigLevel", "tbnPrvLvl", "pmnVorigLevel",
                      "mnuNextUnsolved", "tbnNextUnsolved", "pmnNextUnsolved", "mnuPrevUnsolved",
                      "tbnPrevUnsolved", "pmnPrevUnsolved", "mnuZuStandard", "tbnToStandard"})
        game.Commands.SetEnabled(name, true);
}

} // namespace

bool IsBoardRow(std::string_view line)
{
    bool wall = false;
    for (char ch : line) {
        std::uint8_t code = 0;
        if (!CharToCell(ch, code))
            return false;
        wall = wall || ch == '#';
    }
    return wall; // a wall also means the row is neither empty nor blank
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        const bool last = end == std::string_view::npos;
        if (last)
            end = text.size();
        std::size_t stop = end;
        if (!last && stop > begin && text[stop - 1] == '\r')
            --stop;
        lines.emplace_back(text.substr(begin, stop - begin));
        begin = last ? text.size() : end + 1;
    }
    return lines;
}

void ReadLevel(Game& game, int n)
{
    game.ExternalLevel = 1;
    game.WallStyleOverride = -1;
    game.LevelCount = 0;
    game.DisplayTitle.clear();

    const auto& lines = game.FileLines;
    const std::size_t start = LocateLevel(game, n);

    game.LevelRows.clear();
    bool authorSeen = false;
    game.LevelAuthor.clear();
    game.LevelTitle = game.DisplayTitle;
    game.LimitText.clear();
    game.MoveLimit = NoLimit;
    game.PushLimit = NoLimit;
    game.BoxOrder.fill(0);
    game.GoalOrder.fill(0);
    game.BoxTags.fill(0);
    game.GoalTags.fill(0);
    game.CommentLines.clear();
    bool inComment = false;

    game.SourceName = game.ClipboardLevel ? std::string("Clipboard") : FileNameOnly(game.CurrentLevelFile);
    std::string caption;
    std::size_t i = start;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (inComment) {
            if (KeywordLine(line, "comment-end", 11))
                inComment = false;
            else
                HandleCommentLine(game, line);
            continue;
        }
        if (KeywordLine(line, "author:", 8)) {
            std::string_view author = std::string_view(line).substr(7);
            if (!author.empty() && author.front() == ' ')
                author.remove_prefix(1);
            game.LevelAuthor = std::string(author);
            authorSeen = true;
            caption = CaptionStart(game) + game.Ui().LoadText(901) + ": " + game.LevelAuthor;
            if (!game.LimitText.empty())
                caption += LimitPart(game);
            game.Ui().SetCaption(caption);
        } else if (KeywordLine(line, "comment-end", 11)) {
            // a stray block end outside a block
        } else if (KeywordLine(line, "comment", 7)) {
            inComment = true;
        } else if (KeywordLine(line, "title", 5)) {
            game.LevelTitle = DropFront(line, 7);
            game.DisplayTitle = game.LevelTitle;
        } else if (KeywordLine(line, "limit", 5)) {
            game.LimitText = DropFront(line, 7);
            ParseLimits(game);
            // Without an author line the caption is built once the level is read.
            if (authorSeen) {
                caption += LimitPart(game);
                game.Ui().SetCaption(caption);
            }
        } else if (IsBoardRow(line)) {
            game.LevelRows.push_back(line);
        } else {
            break;
        }
    }

    if (!authorSeen)
        BuildLevelCaption(game);

    for (; i + 1 < lines.size(); ++i)
        if (!IsBoardRow(lines[i]) && IsBoardRow(lines[i + 1]))
            ++game.LevelCount;
}

int CountLevelsInText(const std::vector<std::string>& lines)
{
    int count = !lines.empty() && IsBoardRow(lines[0]) ? 1 : 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (!IsBoardRow(lines[i]) && IsBoardRow(lines[i + 1]))
            ++count;
    return count;
}

void BuildLevelCaption(Game& game)
{
    std::string author = game.LevelAuthor;
    if (author.empty() && game.ClipboardLevel)
        author = "Clipboard";
    if (author.empty()) {
        const std::string code = ToLower(FileNameOnly(game.CurrentLevelFile)).substr(0, 2);
        for (const auto& entry : LevelAuthors)
            if (code.size() == 2 && entry.Code == code) {
                author = std::string(entry.Name);
                break;
            }
    }
    if (author.empty())
        author = "???";
    std::string caption = CaptionStart(game) + game.Ui().LoadText(901).substr(0, 20) + ": " + author;
    if (!game.LimitText.empty())
        caption += LimitPart(game);
    game.Ui().SetCaption(caption);
}

void PlaceLevelRows(Game& game)
{
    const auto& rows = game.LevelRows;
    std::size_t w = 0;
    bool columnsCut = false;
    for (const auto& row : rows) {
        columnsCut = columnsCut || row.size() > MaxRowLength;
        w = std::max(w, std::min(row.size(), MaxRowLength));
    }
    const std::size_t h = std::min(rows.size(), MaxCountedRows);

    game.SizeMode = (w <= 19 && h <= 17) ? 5 : 0;
    const SizeLimits limits = LimitsForSizeMode(game.SizeMode);
    game.MaxCol = limits.MaxCol;
    game.MaxRow = limits.MaxRow;
    game.OddWidth = w % 2;
    game.OddHeight = h % 2;
    game.Ui().UpdateBoardGeometry();

    const bool warn = game.Commands.Checked("mnuWarn");
    if (columnsCut && warn)
        game.Ui().ShowMessageDialog(game.Ui().LoadText(964));

    game.SourceBoard.fill((game.Anzeigeart & 1) ? cell::Wall : cell::Floor);

    const int c0 = game.MaxCol / 2 - static_cast<int>(w) / 2;
    const int r0 = game.MaxRow / 2 - static_cast<int>(h) / 2;
    const std::size_t first = rows.size() > static_cast<std::size_t>(BoardRows) ? 1 : 0;
    for (std::size_t k = first; k < rows.size(); ++k) {
        const int r = r0 + static_cast<int>(k - first);
        if (r >= BoardRows) {
            if (warn)
                game.Ui().ShowMessageDialog(game.Ui().LoadText(965));
            break;
        }
        const std::string& row = rows[k];
        const std::size_t length = std::min(row.size(), MaxRowLength);
        for (std::size_t j = 0; j < length; ++j) {
            const int c = c0 + static_cast<int>(j);
            std::uint8_t code = 0;
            if (InArray(c, r) && CharToCell(row[j], code))
                game.SourceBoard[Idx(c, r)] = code;
        }
    }
}

void ChooseWallStyle(Game& game)
{
    if (game.WallStyleOverride >= 0) {
        game.WallStyle = game.WallStyleOverride;
        return;
    }
    if (!game.ExternColor) {
        game.WallStyle = 5;
        return;
    }
    int boxes = 0;
    for (std::uint8_t code : game.Board)
        if (code == cell::Box || code == cell::BoxOnGoal)
            ++boxes;
    game.WallStyle = (boxes + 1) % 6;
}

void StartFileLevel(Game& game)
{
    game.Board = game.SourceBoard;
    game.StartBoard = game.Board;
    game.LevelNumber = 0;
    game.SolvedState = 0;

    // The caller clears MoveHistory when another level is chosen; a restart keeps it as the redo tail.
    ResetPlayForLevelStart(game);

    game.HistoryUnchanged = 1;
    const std::int64_t now = game.Ui().NowMs();
    game.LevelStartMs = game.KeptElapsedMs >= 0 ? now - game.KeptElapsedMs : now;
    game.KeptElapsedMs = -1;

    ChooseWallStyle(game);
    SetNavigationEnabled(game);

    game.TagsActive = 0;
    game.TagsMustMatch = 0;
    AssignTags(game);
    game.StartBoxTags = game.BoxTags;

    game.Orientation = 0;
    game.Commands.CheckRadio({"mnuOrig", "mnuMirror", "mnuUpsideDown", "mnuTurned"}, "mnuOrig");
    game.Commands.CheckRadio({"pmnOrig", "pmnMirror", "pmnUpsideDown", "pmnTurn"}, "pmnOrig");
    game.Commands.SetVisible("mnuOrientation", false);

    game.Ui().UpdateBoardGeometry();
    RedrawWholeBoard(game);
    // The redraw builds a walled-in pusher on a board without one; that is the position to restart from.
    game.StartBoard = game.Board;
    game.Ui().RefreshRecordsPanel();
    game.CollectionMode = 1;
    game.Ui().CommandsChanged();
}

} // namespace quaderon
