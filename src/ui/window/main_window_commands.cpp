// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's commands: menu hooks and the table from command name to action.
#include "ui/window/main_window.h"

#include "core/file_io.h"
#include "core/menu_state.h"
#include "core/mouse_control.h"
#include "core/move_engine.h"
#include "core/orientation.h"
#include "core/solved_display.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "levels/clipboard_input.h"
#include "levels/collection_index.h"
#include "levels/editor.h"
#include "levels/history.h"
#include "levels/level_files.h"
#include "levels/level_writer.h"
#include "levels/navigation.h"
#include "levels/scores.h"
#include "records/level_info.h"
#include "records/players.h"
#include "records/positions.h"
#include "ui/audio/midi_music.h"
#include "ui/audio/sound.h"
#include "ui/dialogs/collection_dialog.h"
#include "ui/dialogs/level_browser_dialog.h"
#include "ui/dialogs/own_dialog.h"
#include "ui/dialogs/player_dialogs.h"
#include "ui/dialogs/records_dialog.h"
#include "ui/platform/mail_command.h"
#include "ui/platform/web_links.h"
#include "ui/settings/program_folder.h"
#include "ui/texts/file_name_text.h"
#include "ui/texts/help_window.h"
#include "ui/texts/localization.h"
#include "ui/window/backgrounds.h"
#include "ui/window/board_area.h"
#include "ui/window/command_ui.h"
#include "ui/window/solver_ui.h"
#include "ui/window/splash.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QUrl>

#include <cstdio>
#include <map>

namespace quaderon {

namespace {

constexpr const char* MakerNotice = "(c) 2026 the Quaderon team";
constexpr const char* SpanishTranslator = "Inés Cajavera";

// The editor's piece of a tool button or pop-up item.
std::uint8_t EditorPiece(const QString& name)
{
    static const std::map<QString, std::uint8_t> pieces = {{"tbnSpace", cell::Floor},
                                                           {"tbnGoal", cell::Goal},
                                                           {"tbnBox", cell::Box},
                                                           {"tbnBoxGoal", cell::BoxOnGoal},
                                                           {"tbnMan", cell::Pusher},
                                                           {"tbnManGoal", cell::PusherOnGoal},
                                                           {"tbnWall", cell::Wall},
                                                           {"pmnEdWeg", cell::Floor},
                                                           {"pmnEdZiel", cell::Goal},
                                                           {"pmnEdKiste", cell::Box},
                                                           {"pmnEdKisteZ", cell::BoxOnGoal},
                                                           {"pmnEdQdro", cell::Pusher},
                                                           {"pmnEdQdroZ", cell::PusherOnGoal},
                                                           {"pmnEdWand", cell::Wall}};
    return pieces.at(name);
}

} // namespace

void MainWindow::ChooseTagColour(const char* command, std::uint32_t& colour)
{
    static const std::map<std::string, int> captions = {
        {"numbercolor1", 130}, {"boxtagcolor1", 135}, {"targettagcolor1", 140}};
    const QString caption = windowTitle();
    setWindowTitle(QString::fromStdString(LoadText(captions.at(command))));
    const QColor start(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
    const QColor chosen = QColorDialog::getColor(start, this);
    setWindowTitle(caption);
    if (chosen.isValid()) {
        colour = static_cast<std::uint32_t>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
        RedrawWholeBoard(*game_);
    }
}

TfrmDlg& MainWindow::Browser()
{
    if (!browser_) {
        BrowserServices services;
        services.LoadText = [this](int id) { return LoadText(id); };
        services.Confirm = [this](const std::string& question) {
            return AskDialog(question, LoadText(951), LoadText(952), "", LoadText(961));
        };
        services.ErrorBox = [this](const std::string& text) { ShowErrorBox(text); };
        services.Help = [this](int context) { ShowHelp(context); };
        services.ProgramFolder = folder_.string();
        browser_ = new TfrmDlg(browserState_, settings_.FavDir, std::move(services), this);
    }
    return *browser_;
}

void MainWindow::ChangePlayerCommand()
{
    if (!playerDialog_)
        playerDialog_ = new TfrmSelPlayer(PlayerChoiceList(settings_.PlayerName, folder_), this);
    LocalizeComponents(*playerDialog_, [this](int id) { return LoadText(id); });
    // A history kept in the program folder itself comes from before player names: only then is the notice
    // about moving it worth reading.
    std::error_code ec;
    const PlayerDialogMode mode = !firstStart_ ? PlayerDialogMode::Change
                                  : std::filesystem::is_regular_file(folder_ / "quaderon.his", ec)
                                      ? PlayerDialogMode::FirstStartAfterUpdate
                                      : PlayerDialogMode::FirstStart;
    firstStart_ = false;
    if (auto name = RunPlayerDialog(*playerDialog_, settings_.PlayerName, mode,
                                    [this](int id) { return LoadText(id); }))
        settings_.PlayerName = ChangePlayer(*game_, folder_, *name);
    CommandsChanged();
}

void MainWindow::ConnectCommands()
{
    for (auto it = commands_->Actions().begin(); it != commands_->Actions().end(); ++it) {
        const QString name = it.key();
        connect(it.value(), &QAction::triggered, this, [this, name] { RunCommand(name); });
    }
    connect(commands_->Menu("mnuDatei"), &QMenu::aboutToShow, this,
            [this] { RefreshGameMenu(*game_, !QApplication::clipboard()->text().isEmpty()); });
    connect(commands_->Menu("mnuZugRueck"), &QMenu::aboutToShow, this,
            [this] { RefreshPositionMenu(*game_, !QApplication::clipboard()->text().isEmpty()); });
    for (auto name : {"mnuLevel", "mnuEditor", "mnuHilfe"})
        connect(commands_->Menu(name), &QMenu::aboutToShow, this, [this] { RefreshMenuState(*game_); });
    connect(commands_->Menu("mnuSetup"), &QMenu::aboutToShow, this, [this] {
        RefreshMenuState(*game_);
        RefreshMidiCommands(*game_, music_->Music());
        CommandsChanged();
    });
}

void MainWindow::RunCommand(const QString& name)
{
    Game& game = *game_;
    if (name.startsWith("tbn") || name.startsWith("pmn"))
        NoteUserActivity(game);
    const auto& handlers = CommandHandlers();
    if (const auto it = handlers.constFind(name); it != handlers.constEnd())
        it.value()(*this, game, name);
    CommandsChanged();
}

// Every command by the names of its menu item, tool button and pop-up item, with its action. A name that is
// not here does nothing beyond the refresh of the commands' state.
const QHash<QString, MainWindow::CommandHandler>& MainWindow::CommandHandlers()
{
    struct Entry {
        const char* names; // separated by blanks
        CommandHandler run;
    };
    using W = MainWindow;
    static const Entry entries[] = {
        // Level sets and levels
        {"mnuQdroStandard", [](W&, Game& game, const QString&) { ChooseStandardSet(game); }},
        {"mnuQdroPlus", [](W&, Game& game, const QString&) { ChoosePlusSet(game); }},
        {"mnuZuStandard tbnToStandard pmnZuStandard", [](W&, Game& game, const QString&) { BackToBuiltIn(game); }},
        {"mnuLadeLevel tbnGotoLvl pmnGeheZu", [](W& w, Game&, const QString&) { w.GoToLevel(); }},
        {"mnuNxtLevel tbnNxtLvl pmnNxtLvl", [](W&, Game& game, const QString&) { NextLevel(game); }},
        {"mnuVorigLevel tbnPrvLvl pmnVorigLevel", [](W&, Game& game, const QString&) { PreviousLevel(game); }},
        {"mnuNextUnsolved tbnNextUnsolved pmnNextUnsolved",
         [](W&, Game& game, const QString&) { NextLevel(game, LevelSender::Unsolved); }},
        {"mnuPrevUnsolved tbnPrevUnsolved pmnPrevUnsolved",
         [](W&, Game& game, const QString&) { PreviousLevel(game, LevelSender::Unsolved); }},
        {"mnuRestartLevel tbnRestartLvl pmnNeustartLevel", [](W&, Game& game, const QString&) { RestartLevel(game); }},
        {"mnuDiskLaden tbnLoadLvl pmnDiskLaden", [](W&, Game& game, const QString&) { LoadOwnLevel(game); }},
        {"mnuClipboardMaze",
         [](W&, Game& game, const QString&) {
             ImportLevelsFromClipboard(game, QApplication::clipboard()->text().toStdString());
         }},
        {"mnuLevelInfo tbnInfo pmnInfo",
         [](W& w, Game& game, const QString&) {
             QCoreApplication::processEvents();
             NoteUserActivity(game);
             w.browserState_.BrowserPath = game.CurrentLevelFile;
             const bool watch = w.Browser().RunInfo(BuildLevelInfo(game, w.folder_, w.settings_.PlayerName));
             w.PassCtrlKey();
             // "Replay" beside the solution the level file carries.
             if (watch)
                 w.replay_->StartFileSolution();
         }},
        {"mnuEnde", [](W& w, Game&, const QString&) { w.close(); }},

        // Moves, undo and positions
        {"mnuUndo tbnUndo pmnUndo",
         [](W&, Game& game, const QString& name) {
             if (game.EditMode)
                 EditUndo(game);
             else
                 UndoCommand(game, name == QLatin1String("pmnUndo"));
         }},
        {"tbnUndoMany", [](W&, Game& game, const QString&) { UndoSeveral(game); }},
        {"Redo1 tbnRedo", [](W&, Game& game, const QString&) { RedoStep(game); }},
        {"tbnRedoMany", [](W&, Game& game, const QString&) { RedoSeveral(game); }},
        {"mnuSetBmk tbnSetBmk", [](W&, Game& game, const QString&) { SetBookmark(game); }},
        {"mnuPrevBmk tbnGotoBmk", [](W&, Game& game, const QString&) { JumpToPreviousBookmark(game); }},
        {"mnuStellungSave", [](W&, Game& game, const QString&) { SavePositionCommand(game); }},
        {"mnuStellungOpen", [](W&, Game& game, const QString&) { RestorePositionCommand(game); }},
        {"Clipboard1",
         [](W&, Game& game, const QString&) {
             ImportMovesFromClipboard(game, QApplication::clipboard()->text().toStdString());
         }},
        {"mnuCopyMoves mnuCopyLevel",
         [](W& w, Game& game, const QString& name) {
             const std::string text =
                 name == QLatin1String("mnuCopyMoves") ? CopyMovesText(game) : CopyLevelText(game);
             if (!text.empty())
                 w.SetClipboardText(text);
         }},
        {"mnuOrig pmnOrig", [](W&, Game& game, const QString&) { SetOrientation(game, 0); }},
        {"mnuMirror pmnMirror", [](W&, Game& game, const QString&) { SetOrientation(game, 1); }},
        {"mnuUpsideDown pmnUpsideDown", [](W&, Game& game, const QString&) { SetOrientation(game, 2); }},
        {"mnuTurned pmnTurn", [](W&, Game& game, const QString&) { SetOrientation(game, 3); }},
        {"pmnShowPath", [](W& w, Game&, const QString&) { w.MarkUnusedSquares(); }},
        {"pmnHidePath",
         [](W& w, Game& game, const QString&) {
             RedrawWholeBoard(game, true);
             w.RefreshBoard();
         }},
        {"mnuHint", [](W& w, Game&, const QString&) { w.solver_->Hint(); }},
        {"mnuSolve", [](W& w, Game&, const QString&) { w.solver_->Solve(); }},

        // Replay; Cancel ends the editor or the replay, whichever runs
        {"mnuVorspielen tbnPlayback pmnVorspielen", [](W& w, Game&, const QString&) { w.replay_->Start(); }},
        {"tbnCancel",
         [](W& w, Game& game, const QString&) {
             if (game.EditMode)
                 CancelEditing(game);
             else if (game.ReplayMode)
                 w.replay_->Exit(ReplayExit::Eject);
         }},

        // Editor
        {"mnuEditEin tbnEdit",
         [](W& w, Game& game, const QString&) {
             if (game.ReplayMode)
                 w.replay_->Exit(ReplayExit::Eject);
             EnterEditMode(game);
         }},
        {"mnuSpielfeldNeu pmnEdClear", [](W&, Game& game, const QString&) { ClearBoard(game); }},
        {"mnuChngBoardSz pmnEdSize", [](W&, Game& game, const QString&) { ChangeBoardSize(game); }},
        {"pmnEdZentrieren", [](W&, Game& game, const QString&) { CentreLevel(game); }},
        {"mnuWeiterNeu tbnOK pmnEditWeiterNeu", [](W&, Game& game, const QString&) { FinishEditing(game); }},
        {"mnuWeiterAlt pmnEditWeiterAlt", [](W&, Game& game, const QString&) { CancelEditing(game); }},
        // The tool buttons set the piece to draw with, the pop-up items place one on the clicked square.
        {"tbnSpace tbnGoal tbnBox tbnBoxGoal tbnMan tbnManGoal tbnWall",
         [](W&, Game& game, const QString& name) { SetPiece(game, EditorPiece(name)); }},
        {"pmnEdWeg pmnEdZiel pmnEdKiste pmnEdKisteZ pmnEdQdro pmnEdQdroZ pmnEdWand",
         [](W&, Game& game, const QString& name) { PlacePopupPiece(game, EditorPiece(name)); }},
        {"mnuExportLvl", [](W&, Game& game, const QString&) { ExportLevel(game); }},

        // Players and mail
        {"mnuPlayerName", [](W& w, Game&, const QString&) { w.ChangePlayerCommand(); }},
        {"mnuAllScores",
         [](W& w, Game& game, const QString&) {
             if (!w.scoresDialog_)
                 w.scoresDialog_ = new TfrmPlayerScores(&w);
             LocalizeComponents(*w.scoresDialog_, [&w](int id) { return w.LoadText(id); });
             RunPlayerScoresDialog(*w.scoresDialog_, game, w.folder_);
         }},
        {"tbnEMail",
         [](W& w, Game& game, const QString&) {
             w.mailer_->ButtonPressed(game, w.settings_,
                                      QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
         }},

        // Display
        {"mnuHGEigen",
         [](W& w, Game&, const QString&) {
             QString file = QFileDialog::getOpenFileName(&w, QString::fromStdString(w.LoadText(620)),
                                                         QString::fromStdString(w.settings_.BackgroundBmp),
                                                         "Bitmap, JPG (*.bmp *.jpg *.BMP *.JPG)");
             if (!file.isEmpty())
                 w.LoadBackgroundPicture(file.toStdString());
         }},
        {"mnuHGStandard", [](W& w, Game&, const QString&) { w.UseDefaultBackground(); }},
        {"mnuBGNewStart mnuBGNewSolved",
         [](W& w, Game& game, const QString& name) {
             const int bit = name == "mnuBGNewStart" ? 8 : 16;
             w.settings_.ChangeBackGround ^= bit;
             game.Commands.SetChecked(name.toStdString(), (w.settings_.ChangeBackGround & bit) != 0);
         }},
        {"mnuBGNxt mnuBGprev mnuBGrandom",
         [](W& w, Game& game, const QString& name) {
             const int bit = name == "mnuBGNxt" ? 1 : name == "mnuBGprev" ? 2 : 4;
             w.settings_.ChangeBackGround = (w.settings_.ChangeBackGround & ~7) | bit;
             game.Commands.CheckRadio({"mnuBGNxt", "mnuBGprev", "mnuBGrandom"}, name.toStdString());
         }},
        {"mnuTaggedFont",
         [](W& w, Game& game, const QString&) {
             const QString caption = w.windowTitle();
             w.setWindowTitle(QString::fromStdString(w.LoadText(125)));
             QFont start(QString::fromStdString(game.TagFontName), game.TagFontSize);
             start.setBold(game.TagFontStyle & 1);
             start.setItalic(game.TagFontStyle & 2);
             bool ok = false;
             const QFont chosen = QFontDialog::getFont(&ok, start, &w);
             w.setWindowTitle(caption);
             if (ok) {
                 game.TagFontName = chosen.family().toStdString();
                 game.TagFontSize = std::clamp(chosen.pointSize(), MinTagFontSize, MaxTagFontSize);
                 game.TagFontStyle = (chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0);
                 RedrawWholeBoard(game);
             }
         }},
        {"numbercolor1",
         [](W& w, Game& game, const QString&) { w.ChooseTagColour("numbercolor1", game.TagColorFont); }},
        {"boxtagcolor1", [](W& w, Game& game, const QString&) { w.ChooseTagColour("boxtagcolor1", game.TagColorBox); }},
        {"targettagcolor1",
         [](W& w, Game& game, const QString&) { w.ChooseTagColour("targettagcolor1", game.TagColorTarget); }},
        {"mnuTbrLeft", [](W& w, Game&, const QString&) { w.SetToolbarPlace(ToolbarPlace::Left); }},
        {"mnuTbrRight", [](W& w, Game&, const QString&) { w.SetToolbarPlace(ToolbarPlace::Right); }},
        {"mnuTbrNone", [](W& w, Game&, const QString&) { w.SetToolbarPlace(ToolbarPlace::None); }},
        {"mnuRandAutom mnuRandArt",
         [](W& w, Game& game, const QString& name) {
             if (game.MoveCount > 0 &&
                 w.AskDialog(w.LoadText(962), w.LoadText(951), w.LoadText(952), "", w.LoadText(960)) != 1)
                 return;
             const bool autom = name == "mnuRandAutom";
             const bool checked = !game.Commands.Checked(autom ? "mnuRandAutom" : "mnuRandArt");
             game.Commands.SetChecked(autom ? "mnuRandAutom" : "mnuRandArt", checked);
             if (autom)
                 game.Anzeigeart = checked ? (game.Anzeigeart & ~2) : (game.Anzeigeart | 2);
             else
                 game.Anzeigeart = checked ? (game.Anzeigeart | 1) : (game.Anzeigeart & ~1);
             RestartLevel(game);
         }},
        {"mnuWandTransparent mnuWegTransp",
         [](W&, Game& game, const QString& name) {
             const bool walls = name == "mnuWandTransparent";
             const char* own = walls ? "mnuWandTransparent" : "mnuWegTransp";
             const char* other = walls ? "mnuWegTransp" : "mnuWandTransparent";
             const bool on = !game.Commands.Checked(own);
             game.Commands.SetChecked(own, on);
             if (on)
                 game.Commands.SetChecked(other, false);
             RedrawWholeBoard(game);
         }},
        {"mnuFitBoard", [](W& w, Game&, const QString&) { w.ToggleFitBoard(); }},
        {"mnuDeadSquares mnuDeadlockWarn",
         [](W&, Game& game, const QString& name) {
             game.Commands.SetChecked(name.toStdString(), !game.Commands.Checked(name.toStdString()));
             if (name == "mnuDeadSquares")
                 RedrawWholeBoard(game, true);
         }},
        {"mnuAnim",
         [](W& w, Game& game, const QString&) {
             game.Commands.SetChecked("mnuAnim", !game.Commands.Checked("mnuAnim"));
             game.PusherFrame = w.screen_ == ScreenClass::Large ? 2 : 4;
             w.renderer_.DrawPusher(game.PusherCol, game.PusherRow);
         }},
        {"mnuMouseMode", [](W&, Game& game, const QString&) { TogglePushAroundCorners(game); }},
        {"mnuMouseUndo", [](W&, Game& game, const QString&) { ToggleRightButtonUndo(game); }},

        // Sound, music and language
        {"mnuSoundHighscore mnuSound mnuWarn",
         [](W&, Game& game, const QString& name) {
             game.Commands.SetChecked(name.toStdString(), !game.Commands.Checked(name.toStdString()));
         }},
        {"mnuMidiOn", [](W& w, Game&, const QString&) { w.music_->Select(MidiMode::On); }},
        {"mnuMidiIdle", [](W& w, Game&, const QString&) { w.music_->Select(MidiMode::Idle); }},
        {"mnuMidiOff", [](W& w, Game&, const QString&) { w.music_->Select(MidiMode::Off); }},
        {"mnuDeutsch", [](W& w, Game&, const QString&) { w.SelectLanguage(LanguageGerman); }},
        {"mnuEnglisch", [](W& w, Game&, const QString&) { w.SelectLanguage(LanguageEnglish); }},
        {"mnuSpanisch", [](W& w, Game&, const QString&) { w.SelectLanguage(LanguageSpanish); }},

        // Help and about
        {"mnuHilfe1", [](W& w, Game&, const QString&) { w.ShowHelp(0); }},
        {"mnuAbout",
         [](W& w, Game&, const QString&) {
             QCoreApplication::processEvents();
             QMessageBox::about(
                 &w, AppTitle,
                 QString("%1 %2\nVersion %3").arg(AppTitle, MakerNotice, QStringLiteral(QUADERON_VERSION)));
         }},
        {"Info1",
         [](W& w, Game&, const QString&) {
             QCoreApplication::processEvents();
             auto* about = new TfrmSplash(TfrmSplash::WebHost(QString::fromStdString(w.folder_.string())));
             about->setProperty("NameTag", 115); // "About", for screen readers
             connect(about, &TfrmSplash::WebLabelClicked, &w, [&w] { w.RunCommand("mnuDownloadLevels"); });
             about->CloseAfter(20000);
             about->show();
             about->raise();
         }},
        {"mnuCredits",
         [](W& w, Game&, const QString&) {
             const std::string levels(LevelAuthors[4].Name);
             w.ShowMessageDialog(w.LoadText(981) + ":\n\n" + levels + " (" + w.LoadText(983) + ")\n" +
                                 SpanishTranslator + " (" + w.LoadText(982) + ")");
         }},
        {"mnuDownloadLevels",
         [](W& w, Game&, const QString&) {
             QDesktopServices::openUrl(QUrl(QString::fromStdString(WebAddress(ReadWebHost(w.folder_)))));
         }},
    };
    static const QHash<QString, CommandHandler> table = [] {
        QHash<QString, CommandHandler> byName;
        for (const Entry& entry : entries)
            for (const QString& name : QString::fromLatin1(entry.names).split(' ', Qt::SkipEmptyParts))
                byName.insert(name, entry.run);
        return byName;
    }();
    return table;
}

void MainWindow::GoToLevel()
{
    Game& game = *game_;
    if (quaderon::GoToLevel(game) != GoToChoice::RecordsDialog) {
        CommandsChanged();
        return;
    }
    if (!recordsDialog_)
        recordsDialog_ = new TfrmRekorde(game, folder_, this);
    LocalizeComponents(*recordsDialog_, [this](int id) { return texts_.LoadText(id); });
    const int level = RunRecordsDialog(*recordsDialog_, game, settings_.PlayerName);
    if (level >= 1 && level <= BuiltInLevelCount && level <= game.HighestLevel) {
        game.MoveHistory.clear();
        game.LevelNumber = static_cast<std::uint8_t>(level);
        StartBuiltInLevel(game, level);
        SetBackToBuiltInEnabled(game, false);
    }
    CommandsChanged();
}

} // namespace quaderon
