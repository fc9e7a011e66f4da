// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window for screen readers: the board's name and description, the announcement of each change,
// the pusher's square in the coordinate panel, and the names of the status panels.
#include "ui/window/main_window.h"

#include "ui/window/board_area.h"

#include <QAccessible>

namespace quaderon {

namespace {

// A walk or a held key makes many steps; the player hears where it ended.
constexpr int RestMs = 120;

// The parts of the entry 837 that name the status panels, the tool bar and the status row.
struct PanelName {
    const char* name;
    int part;
};
constexpr PanelName PanelNames[] = {{"pnlLevel", 0}, {"pnlZuege", 1}, {"pnlSchuebe", 2},
                                    {"pnlKoord", 3}, {"pnlZeit", 4},  {"pnlRekord", 5}};

} // namespace

BoardSpeech MainWindow::Speech() const
{
    const Texts* texts = &texts_;
    return BoardSpeech([texts](int id) { return texts->LoadText(id); });
}

BoardSpeech::View MainWindow::SpeechView() const
{
    const Game& game = *game_;
    BoardSpeech::View view;
    view.Board = &game.Board;
    view.Shape = game.Shape;
    view.PusherCol = game.PusherCol;
    view.PusherRow = game.PusherRow;
    view.LeftCol = game.LevelLeftCol;
    view.TopRow = game.LevelTopRow;
    view.MaxCol = game.MaxCol;
    view.MaxRow = game.MaxRow;
    return view;
}

BoardSpeech::Place MainWindow::SpeechPlace() const
{
    const Game& game = *game_;
    if (game.LevelNumber > 0) {
        if (game.LevelNumber <= StandardLevelCount)
            return {std::to_string(game.LevelNumber), StandardLevelCount};
        return {"Plus " + std::to_string(game.LevelNumber - StandardLevelCount),
                BuiltInLevelCount - StandardLevelCount};
    }
    if (game.CollectionMode && game.LevelCount > 0)
        return {std::to_string(game.CollectionPosition), game.LevelCount};
    return {};
}

std::string MainWindow::SpeechLevelKey() const
{
    const Game& game = *game_;
    // Entering or leaving the editor shows another board too.
    return std::to_string(game.LevelNumber) + (game.EditMode ? "e" : "p") + game.CurrentLevelFile + "#" +
           std::to_string(game.CollectionPosition) + (game.ClipboardLevel ? "c" : "");
}

QString MainWindow::BoardSpeechName() const
{
    return QString::fromStdString(Speech().Name(SpeechView(), SpeechPlace()));
}

QString MainWindow::BoardSpeechDescription() const
{
    const QString around = QString::fromStdString(Speech().Description(SpeechView()));
    if (announcement_.isEmpty() || announcement_.endsWith(around))
        return announcement_.isEmpty() ? around : announcement_;
    return announcement_ + ". " + around;
}

void MainWindow::NoteBoardChange()
{
    if (!speechTimer_.isActive() || speechTimer_.remainingTime() < RestMs)
        speechTimer_.start(RestMs);
}

void MainWindow::AnnounceBoardChange()
{
    speechTimer_.stop();
    const Game& game = *game_;
    const BoardSpeech::View view = SpeechView();
    const BoardSpeech::Snapshot now =
        BoardSpeech::Take(view, SpeechLevelKey(), game.MoveCount, game.PushCount, game.SolvedState != 0);
    const std::string text = Speech().Announcement(spoken_, now, view, SpeechPlace());
    spoken_ = now;
    ShowPusherSquare();
    NameStatusPanels();
    if (!text.empty())
        Speak(QString::fromStdString(text));
}

void MainWindow::Speak(const QString& text)
{
    announcement_ = text;
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent name(area_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
    QAccessibleEvent description(area_, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
}

void MainWindow::ShowPusherSquare()
{
    const Game& game = *game_;
    if (game.ReplayMode || game.EditMode || area_->MouseOverBoard() ||
        !game.InArray(game.PusherCol, game.PusherRow))
        return;
    SetCoordinates(BoardSpeech::Square(SpeechView(), game.PusherCol, game.PusherRow));
}

void MainWindow::NameStatusPanels()
{
    // A panel shows a bare number: its name says what the number counts.
    const std::string entry = texts_.LoadText(837);
    const QStringList parts = QString::fromStdString(entry).split(QLatin1Char('|'));
    for (const PanelName& p : PanelNames) {
        QLabel* panel = panels_.value(p.name);
        if (!panel || p.part >= parts.size())
            continue;
        const QString text = panel->text().simplified();
        const QString name = text.isEmpty() ? parts[p.part] : parts[p.part] + ": " + text;
        if (panel->accessibleName() != name) // each change is an event for the screen reader
            panel->setAccessibleName(name);
    }
}

} // namespace quaderon
