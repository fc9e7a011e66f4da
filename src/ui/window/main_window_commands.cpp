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
#include "levels/collection_memory.h"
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
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

#include <cstdio>

namespace quaderon {

namespace {

constexpr const char* MakerNotice = "(c) 2026 the Quaderon team";
constexpr const char* SpanishTranslator = "Inés Cajavera";

// The editor's piece of a tool button or pop-up item.
std::uint8_t EditorPiece(Command command)
{
    switch (command) {
    case Command::tbnGoal:
    case Command::pmnEdZiel: return cell::Goal;
    case Command::tbnBox:
    case Command::pmnEdKiste: return cell::Box;
    case Command::tbnBoxGoal:
    case Command::pmnEdKisteZ: return cell::BoxOnGoal;
    case Command::tbnMan:
    case Command::pmnEdQdro: return cell::Pusher;
    case Command::tbnManGoal:
    case Command::pmnEdQdroZ: return cell::PusherOnGoal;
    case Command::tbnWall:
    case Command::pmnEdWand: return cell::Wall;
    default: return cell::Floor;
    }
}

} // namespace

void MainWindow::ApplyTagStyle()
{
    renderer_.SetTagStyle({settings_.TagFontName, settings_.TagFontSize, settings_.TagFontStyle,
                           static_cast<std::uint32_t>(settings_.TagColorFont),
                           static_cast<std::uint32_t>(settings_.TagColorBox),
                           static_cast<std::uint32_t>(settings_.TagColorTarget)});
}

void MainWindow::ChooseTagColour(Command command, std::int32_t& colour)
{
    const QString caption = windowTitle();
    setWindowTitle(QString::fromStdString(LoadText(EntryOf(command).TextId)));
    const QColor start(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
    const QColor chosen = QColorDialog::getColor(start, this);
    setWindowTitle(caption);
    if (chosen.isValid()) {
        colour = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
        ApplyTagStyle();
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
    for (const ControlEntry& control : AllControls()) {
        QAction* action = commands_->Action(control.Id);
        const Command command = CommandOf(control.Id);
        if (command == Command::None)
            connect(action, &QAction::triggered, this, [this] { CommandsChanged(); });
        else
            connect(action, &QAction::triggered, this,
                    [this, command, from = control.Id] { RunCommand(command, from); });
    }
    connect(commands_->Menu(Control::mnuDatei), &QMenu::aboutToShow, this,
            [this] { RefreshGameMenu(*game_, !QApplication::clipboard()->text().isEmpty()); });
    connect(commands_->Menu(Control::mnuZugRueck), &QMenu::aboutToShow, this,
            [this] { RefreshPositionMenu(*game_, !QApplication::clipboard()->text().isEmpty()); });
    for (Control menu : {Control::mnuLevel, Control::mnuEditor, Control::mnuHilfe})
        connect(commands_->Menu(menu), &QMenu::aboutToShow, this, [this] { RefreshMenuState(*game_); });
    connect(commands_->Menu(Control::mnuSetup), &QMenu::aboutToShow, this, [this] {
        RefreshMenuState(*game_);
        RefreshMidiCommands(*game_, music_->Music());
        CommandsChanged();
    });
}

void MainWindow::RunCommand(Command command, Control from)
{
    if (command == Command::None)
        return;
    if (from == Control::None)
        from = PlacesOf(command).front();
    const Where place = EntryOf(from).Place;
    if (place == Where::ToolBar || place == Where::Popup)
        NoteUserActivity(*game_);
    Execute(command, from);
    CommandsChanged();
}

// Every command's action. No default: a command without one does not compile.
void MainWindow::Execute(Command command, Control from)
{
    Game& game = *game_;
    switch (command) {
    // Level sets and levels
    case Command::mnuQdroStandard: ChooseStandardSet(game); break;
    case Command::mnuQdroPlus: ChoosePlusSet(game); break;
    case Command::mnuZuStandard: BackToBuiltIn(game); break;
    case Command::mnuLadeLevel: GoToLevel(); break;
    case Command::mnuNxtLevel: NextLevel(game); break;
    case Command::mnuVorigLevel: PreviousLevel(game); break;
    case Command::mnuNextUnsolved: NextLevel(game, LevelSender::Unsolved); break;
    case Command::mnuPrevUnsolved: PreviousLevel(game, LevelSender::Unsolved); break;
    case Command::mnuRestartLevel: RestartLevel(game); break;
    case Command::mnuDiskLaden: LoadOwnLevel(game); break;
    case Command::mnuClipboardMaze:
        ImportLevelsFromClipboard(game, QApplication::clipboard()->text().toStdString());
        break;
    case Command::mnuLevelInfo: {
        QCoreApplication::processEvents();
        NoteUserActivity(game);
        browserState_.BrowserPath = game.CurrentLevelFile;
        const bool watch = Browser().RunInfo(BuildLevelInfo(game, folder_, settings_.PlayerName));
        PassCtrlKey();
        // "Replay" beside the solution the level file carries.
        if (watch)
            replay_->StartFileSolution();
        break;
    }
    case Command::mnuEnde: close(); break;

    // Moves, undo and positions
    case Command::mnuUndo:
        if (game.EditMode)
            EditUndo(game);
        else
            UndoCommand(game, from == Control::pmnUndo);
        break;
    case Command::tbnUndoMany: UndoSeveral(game); break;
    case Command::Redo1: RedoStep(game); break;
    case Command::tbnRedoMany: RedoSeveral(game); break;
    case Command::mnuSetBmk: SetBookmark(game); break;
    case Command::mnuPrevBmk: JumpToPreviousBookmark(game); break;
    case Command::mnuStellungSave: SavePositionCommand(game); break;
    case Command::mnuStellungOpen: RestorePositionCommand(game); break;
    case Command::Clipboard1:
        ImportMovesFromClipboard(game, QApplication::clipboard()->text().toStdString());
        break;
    case Command::mnuCopyMoves:
    case Command::mnuCopyLevel: {
        const std::string text = command == Command::mnuCopyMoves ? CopyMovesText(game) : CopyLevelText(game);
        if (!text.empty())
            SetClipboardText(text);
        break;
    }
    case Command::mnuOrig: SetOrientation(game, 0); break;
    case Command::mnuMirror: SetOrientation(game, 1); break;
    case Command::mnuUpsideDown: SetOrientation(game, 2); break;
    case Command::mnuTurned: SetOrientation(game, 3); break;
    case Command::pmnShowPath: MarkUnusedSquares(); break;
    case Command::pmnHidePath:
        RedrawWholeBoard(game, true);
        RefreshBoard();
        break;
    case Command::mnuHint: solver_->Hint(); break;
    case Command::mnuSolve: solver_->Solve(); break;

    // Replay; Cancel ends the editor or the replay, whichever runs
    case Command::mnuVorspielen: replay_->Start(); break;
    case Command::tbnCancel:
        if (game.EditMode)
            CancelEditing(game);
        else if (game.ReplayMode)
            replay_->Exit(ReplayExit::Eject);
        break;

    // Editor
    case Command::mnuEditEin:
        if (game.ReplayMode)
            replay_->Exit(ReplayExit::Eject);
        EnterEditMode(game);
        break;
    case Command::mnuSpielfeldNeu: ClearBoard(game); break;
    case Command::mnuChngBoardSz: ChangeBoardSize(game); break;
    case Command::mnuBigBoard: MakeBoardBigger(game); break;
    case Command::pmnEdZentrieren: CentreLevel(game); break;
    case Command::mnuWeiterNeu: FinishEditing(game); break;
    case Command::mnuWeiterAlt: CancelEditing(game); break;
    // The tool buttons set the piece to draw with, the pop-up items place one on the clicked square.
    case Command::tbnSpace:
    case Command::tbnGoal:
    case Command::tbnBox:
    case Command::tbnBoxGoal:
    case Command::tbnMan:
    case Command::tbnManGoal:
    case Command::tbnWall: SetPiece(game, EditorPiece(command)); break;
    case Command::pmnEdWeg:
    case Command::pmnEdZiel:
    case Command::pmnEdKiste:
    case Command::pmnEdKisteZ:
    case Command::pmnEdQdro:
    case Command::pmnEdQdroZ:
    case Command::pmnEdWand: PlacePopupPiece(game, EditorPiece(command)); break;
    case Command::mnuExportLvl: ExportLevel(game); break;

    // Players and mail
    case Command::mnuPlayerName: ChangePlayerCommand(); break;
    case Command::mnuAllScores:
        if (!scoresDialog_)
            scoresDialog_ = new TfrmPlayerScores(this);
        LocalizeComponents(*scoresDialog_, [this](int id) { return LoadText(id); });
        RunPlayerScoresDialog(*scoresDialog_, game, folder_);
        break;
    case Command::tbnEMail:
        mailer_->ButtonPressed(game, settings_,
                               QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
        break;

    // Display
    case Command::mnuHGEigen: {
        QString file = QFileDialog::getOpenFileName(this, QString::fromStdString(LoadText(620)),
                                                    QString::fromStdString(settings_.BackgroundBmp),
                                                    "Bitmap, JPG (*.bmp *.jpg *.BMP *.JPG)");
        if (!file.isEmpty())
            LoadBackgroundPicture(file.toStdString());
        break;
    }
    case Command::mnuHGStandard: UseDefaultBackground(); break;
    case Command::mnuBGNewStart:
    case Command::mnuBGNewSolved: {
        const int bit = command == Command::mnuBGNewStart ? 8 : 16;
        settings_.ChangeBackGround ^= bit;
        game.Commands.SetChecked(command, (settings_.ChangeBackGround & bit) != 0);
        break;
    }
    case Command::mnuBGNxt:
    case Command::mnuBGprev:
    case Command::mnuBGrandom: {
        const int bit = command == Command::mnuBGNxt ? 1 : command == Command::mnuBGprev ? 2 : 4;
        settings_.ChangeBackGround = (settings_.ChangeBackGround & ~7) | bit;
        game.Commands.CheckRadio({Control::mnuBGNxt, Control::mnuBGprev, Control::mnuBGrandom}, from);
        break;
    }
    case Command::mnuTaggedFont: {
        const QString caption = windowTitle();
        setWindowTitle(QString::fromStdString(LoadText(125)));
        QFont start(QString::fromStdString(settings_.TagFontName), settings_.TagFontSize);
        start.setBold(settings_.TagFontStyle & 1);
        start.setItalic(settings_.TagFontStyle & 2);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, start, this);
        setWindowTitle(caption);
        if (ok) {
            settings_.TagFontName = chosen.family().toStdString();
            settings_.TagFontSize = std::clamp(chosen.pointSize(), MinTagFontSize, MaxTagFontSize);
            settings_.TagFontStyle = (chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0);
            ApplyTagStyle();
            RedrawWholeBoard(game);
        }
        break;
    }
    case Command::numbercolor1: ChooseTagColour(command, settings_.TagColorFont); break;
    case Command::boxtagcolor1: ChooseTagColour(command, settings_.TagColorBox); break;
    case Command::targettagcolor1: ChooseTagColour(command, settings_.TagColorTarget); break;
    case Command::mnuTbrLeft: SetToolbarPlace(ToolbarPlace::Left); break;
    case Command::mnuTbrRight: SetToolbarPlace(ToolbarPlace::Right); break;
    case Command::mnuTbrNone: SetToolbarPlace(ToolbarPlace::None); break;
    case Command::mnuRandAutom:
    case Command::mnuRandArt: {
        if (game.MoveCount > 0 &&
            AskDialog(LoadText(962), LoadText(951), LoadText(952), "", LoadText(960)) != 1)
            break;
        const Control item = command == Command::mnuRandAutom ? Control::mnuRandAutom : Control::mnuRandArt;
        const bool checked = !game.Commands.Checked(item);
        game.Commands.SetChecked(item, checked);
        if (command == Command::mnuRandAutom)
            game.Anzeigeart = checked ? (game.Anzeigeart & ~2) : (game.Anzeigeart | 2);
        else
            game.Anzeigeart = checked ? (game.Anzeigeart | 1) : (game.Anzeigeart & ~1);
        RestartLevel(game);
        break;
    }
    case Command::mnuWandTransparent:
    case Command::mnuWegTransp: {
        // Walls and floor are never both transparent.
        const bool walls = command == Command::mnuWandTransparent;
        bool& own = walls ? game.Prefs.TransparentWalls : game.Prefs.TransparentFloor;
        bool& other = walls ? game.Prefs.TransparentFloor : game.Prefs.TransparentWalls;
        own = !own;
        if (own)
            other = false;
        RedrawWholeBoard(game);
        break;
    }
    case Command::mnuFitBoard: ToggleFitBoard(); break;
    case Command::mnuHighContrast:
        game.Prefs.HighContrast = !game.Prefs.HighContrast;
        RedrawWholeBoard(game, true);
        break;
    case Command::mnuDeadSquares:
        game.Prefs.DeadSquares = !game.Prefs.DeadSquares;
        RedrawWholeBoard(game, true);
        break;
    case Command::mnuDeadlockWarn: game.Prefs.DeadlockWarning = !game.Prefs.DeadlockWarning; break;
    case Command::mnuAnim:
        game.Prefs.Animation = !game.Prefs.Animation;
        game.PusherFrame = screen_ == ScreenClass::Large ? 2 : 4;
        renderer_.DrawPusher(game.PusherCol, game.PusherRow);
        break;
    case Command::mnuMouseMode: TogglePushAroundCorners(game); break;
    case Command::mnuMouseUndo: ToggleRightButtonUndo(game); break;
    // Never shown; they do nothing.
    case Command::mnuMono:
    case Command::mnuNumbersOn:
    case Command::mnuSetupNew: break;

    // Sound, music and language
    case Command::mnuSoundHighscore: game.Prefs.HighscoreSound = !game.Prefs.HighscoreSound; break;
    case Command::mnuSound: game.Prefs.UnreachableBeep = !game.Prefs.UnreachableBeep; break;
    case Command::mnuWarn: game.Prefs.Warnings = !game.Prefs.Warnings; break;
    case Command::mnuMidiOn: music_->Select(MidiMode::On); break;
    case Command::mnuMidiIdle: music_->Select(MidiMode::Idle); break;
    case Command::mnuMidiOff: music_->Select(MidiMode::Off); break;
    case Command::mnuDeutsch: SelectLanguage(LanguageGerman); break;
    case Command::mnuEnglisch: SelectLanguage(LanguageEnglish); break;
    case Command::mnuSpanisch: SelectLanguage(LanguageSpanish); break;

    // Help and about
    case Command::mnuHilfe1: ShowHelp(0); break;
    case Command::mnuAbout:
        QCoreApplication::processEvents();
        QMessageBox::about(
            this, AppTitle,
            QString("%1 %2\nVersion %3").arg(AppTitle, MakerNotice, QStringLiteral(QUADERON_VERSION)));
        break;
    case Command::Info1: {
        QCoreApplication::processEvents();
        auto* about = new TfrmSplash(TfrmSplash::WebHost(QString::fromStdString(folder_.string())));
        about->setProperty("NameTag", 115); // "About", for screen readers
        connect(about, &TfrmSplash::WebLabelClicked, this,
                [this] { RunCommand(Command::mnuDownloadLevels); });
        about->CloseAfter(20000);
        about->show();
        about->raise();
        break;
    }
    case Command::mnuCredits: {
        const std::string levels(LevelAuthors[4].Name);
        ShowMessageDialog(LoadText(981) + ":\n\n" + levels + " (" + LoadText(983) + ")\n" +
                          SpanishTranslator + " (" + LoadText(982) + ")");
        break;
    }
    case Command::mnuDownloadLevels:
        QDesktopServices::openUrl(QUrl(QString::fromStdString(WebAddress(ReadWebHost(folder_)))));
        break;
    case Command::None: break;
    }
}

namespace {
constexpr int RecentCollectionsShown = 8;
} // namespace

void MainWindow::FillRecentCollections()
{
    QMenu* menu = commands_->Menu(Control::mnuRecentCollections);
    menu->clear();
    int shown = 0;
    for (const RememberedCollection& entry : ReadCollectionMemory(folder_)) {
        std::error_code ec;
        if (shown == RecentCollectionsShown || !std::filesystem::is_regular_file(entry.Path, ec))
            continue;
        ++shown;
        const QString name = FileNameToQString(std::filesystem::path(entry.Path).filename().string());
        // The file name may hold an ampersand: doubled, it shows as itself.
        QAction* item = menu->addAction(QString("&%1 %2 - %3 %4")
                                            .arg(shown)
                                            .arg(QString(name).replace('&', "&&"))
                                            .arg(QString::fromStdString(LoadText(988)))
                                            .arg(entry.Level));
        item->setObjectName(QString("mnuRecent%1").arg(shown));
        item->setToolTip(FileNameToQString(entry.Path));
        item->setStatusTip(FileNameToQString(entry.Path));
        const std::string path = entry.Path;
        connect(item, &QAction::triggered, this, [this, path] {
            NoteUserActivity(*game_);
            OpenLevelFile(*game_, path);
            CommandsChanged();
        });
    }
    if (shown == 0)
        menu->addAction(QString::fromStdString(LoadText(848)))->setEnabled(false);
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
