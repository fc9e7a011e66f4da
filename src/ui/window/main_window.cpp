// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window: construction, start, language, help, hand-over from a second copy, closing.
#include "ui/window/main_window.h"

#include "core/file_io.h"
#include "core/menu_state.h"
#include "core/mouse_control.h"
#include "core/move_engine.h"
#include "core/orientation.h"
#include "core/paced_play.h"
#include "core/solved_display.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "levels/clipboard_input.h"
#include "levels/collection_index.h"
#include "levels/editor.h"
#include "levels/history.h"
#include "levels/level_files.h"
#include "levels/level_text.h"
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
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStyle>

#include <cstdio>
#include <map>

void QuaderonInitResources();

namespace quaderon {

// The steps of reading the settings file that act on the window.
class MainWindow::SettingsBridge : public SettingsHost {
public:
    explicit SettingsBridge(MainWindow& window) : window_(window) {}
    void ApplyLanguage() override { window_.ApplyLanguageEverywhere(); }
    void ApplyWindowState(bool maximized) override { window_.startMaximized_ = maximized; }
    void ApplyTagFont(const Settings&) override { window_.ApplyTagStyle(); }
    void ApplyToolbar(int position) override
    {
        window_.SetToolbarPlace(position == 0   ? ToolbarPlace::None
                                : position == 2 ? ToolbarPlace::Right
                                                : ToolbarPlace::Left);
    }
    bool LoadBackground(const std::string& path) override { return window_.LoadBackgroundPicture(path); }
    void ChangeBackgroundAtStart(int pick) override { window_.ChangeBackground(pick); }
    void ApplyHiddenSwitches(const HiddenSettings& hidden) override
    {
        window_.music_->SetReversed(hidden.MidiRev > 0);
        window_.game_->Administrator = hidden.Administrator;
        window_.game_->EditorNoReplay = hidden.NoReplay;
    }
    void ApplyMidiMode(int mode) override { window_.music_->Start(static_cast<MidiMode>(mode)); }
    void SendMidiProgram(int soundNr) override { window_.music_->SetProgram(soundNr); }
    void ApplyMouseUndo(bool on) override
    {
        Game& game = window_.GameState();
        game.RightButtonUndo = on ? 1 : 0;
    }

private:
    MainWindow& window_;
};

MainWindow::MainWindow(ScreenClass screen, const QString& commandLine)
    : game_(std::make_unique<Game>(*this)), screen_(screen), renderer_(*game_, screen)
{
    QuaderonInitResources();
    clock_.start();
    setObjectName("frmMain");
    setWindowTitle(AppTitle);
    setWindowIcon(QIcon(":/images/quaderon.png"));

    // The larger sheets serve boards fitted to big windows and dense screens, once one needs them.
    renderer_.SetTileSheet(QImage(":/images/tiles.png"));
    renderer_.SetLargerSheetSource(
        [](int scale) { return QImage(QString(":/images/tiles_%1x.png").arg(scale)); });
    // The high-contrast set, plain sheet included, once the player turns it on.
    renderer_.SetLargerSheetSource(
        [](int scale) {
            return QImage(scale == 1 ? QString(":/images/tiles_contrast.png")
                                     : QString(":/images/tiles_contrast_%1x.png").arg(scale));
        },
        TileSet::Contrast);
    renderer_.SetBackground(QImage(":/images/background.png"), false);

    commands_ = std::make_unique<CommandUi>(this, menuBar());
    connect(commands_->Menu(Control::mnuRecentCollections), &QMenu::aboutToShow, this,
            &MainWindow::FillRecentCollections);
    area_ = new BoardArea(*this);
    setCentralWidget(area_);
    BuildToolbar();
    BuildStatusRow();
    BuildOverlayPanels();
    ConnectCommands();
    renderer_.SetChangedHandler([this](const QRect& rect) {
        area_->update(ToWindow(rect));
        NoteBoardChange();
    });
    speechTimer_.setSingleShot(true);
    connect(&speechTimer_, &QTimer::timeout, this, [this] { AnnounceBoardChange(); });
    toolbar_->setProperty("NameTag", 837);
    toolbar_->setProperty("NamePart", 6);
    statusRow_->setProperty("NameTag", 837);
    statusRow_->setProperty("NamePart", 7);

    tmrDelay_.setSingleShot(true);
    tmrDelay_.setInterval(36);
    connect(&tmrDelay_, &QTimer::timeout, this, &MainWindow::StepPacingEnded);
    sizeGuard_.setSingleShot(true);
    sizeGuard_.setInterval(250);
    connect(&sizeGuard_, &QTimer::timeout, this, [this] { KeepFixedSize(); });
    pacer_ = std::make_unique<AnimationPacer>(AnimationPacer::Hooks{
        [this] { AnimationTick(); },
        [this] {
            const bool active = game_->ReplayMode || music_->ActivitySince() != lastActivityMs_;
            lastActivityMs_ = music_->ActivitySince();
            return active;
        },
        [this] { RestPusher(); }, [this] { return MsToNextClockSecond(); }, [this] { ShowClockPanel(); }});

    qApp->installEventFilter(this);

    ownDlg_ = new TfrmOwnDlg(this);
    mailer_ = std::make_unique<LevelMailer>(*this);
    folder_ = ProgramFolder();
    game_->Commands.SetChecked(Control::mnuTbrLeft, true);
    ApplyLayout();

    BuildBuiltInLevelIndex(*game_);
    // Start-up time varies from run to run; the music should too.
    game_->Random.seed(static_cast<std::mt19937::result_type>(QDateTime::currentMSecsSinceEpoch()));
    sound_ = std::make_unique<WavePlayer>();
    music_ = std::make_unique<MusicPlayer>(*game_);
    SettingsBridge bridge(*this);
    ReadSettings(*game_, settings_, texts_, {folder_, SystemLocaleName()}, bridge);
    if (FitBoard() && settings_.FitWidth > 0 && settings_.FitHeight > 0) {
        // A board fitted to the window opens at the size the player gave it last time, within the screen.
        ApplyLayout();
        QSize kept = QSize(settings_.FitWidth, settings_.FitHeight);
        if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
            kept = kept.boundedTo(screen->availableSize());
        resize(kept.expandedTo(minimumSize()));
    }
    recorder_ = std::make_unique<HistoryRecorder>(folder_);
    game_->SetRecorder(recorder_.get());
    game_->ProgramFolder = folder_.string();
    settings_.PlayerName = CleanPlayerName(settings_.PlayerName);
    ApplyPlayerName(*game_, folder_, settings_.PlayerName);
    replay_ = std::make_unique<Replay>(*game_, *this, folder_);
    replay_->NoReplay = settings_.Hidden.NoReplay;
    replay_->EMailButton = settings_.Hidden.Email;
    connect(&tmrPlayback_, &QTimer::timeout, this, [this] { replay_->Tick(); });
    ConnectReplayButtons();
    solver_ = std::make_unique<SolverUi>(
        this, *game_, [this](const QString& text, bool offerUndo) { ShowNote(text, offerUndo); });
    for (auto [name, offset] : {std::pair{Control::mnuDeutsch, 0}, std::pair{Control::mnuEnglisch, 1000},
                                std::pair{Control::mnuSpanisch, 2000}})
        commands_->Action(name)->setIcon(FlagIcon(offset));
    commands_->Action(Control::mnuSprache)->setIcon(FlagIcon(texts_.Offset()));

    StartFirstLevel(commandLine);
    setAcceptDrops(true);
    CommandsChanged();
    area_->setFocus(Qt::OtherFocusReason);
    if (!game_->ForceAnimOff)
        pacer_->Start();
}

void MainWindow::ShowAtStart()
{
    // The normal place is the middle of the screen, also when starting maximized: restoring goes there.
    ApplyLayout();
    const int titleHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    CentreOnScreen(*this, (FitBoard() ? size() : FixedSize()) + QSize(0, titleHeight));
    if (startMaximized_)
        showMaximized();
    else
        show();
}

void MainWindow::ApplyLanguageEverywhere()
{
    CloseHelp();
    quaderon::ApplyLanguage(*game_, texts_, {this, ownDlg_}, menuBar(), commands_->Action(Control::mnuHilfe),
                            HelpWindow::HasOwnHelp(texts_.Offset()));
    commands_->Action(Control::mnuSprache)->setIcon(FlagIcon(texts_.Offset()));
    NameStatusPanels();
    CommandsChanged();
}

void MainWindow::SelectLanguage(int offset)
{
    // The help shown is in the old language: it closes, and F1 opens the new one.
    CloseHelp();
    quaderon::SelectLanguage(*game_, texts_, offset, commands_->Action(Control::mnuSprache), {this, ownDlg_},
                             menuBar(), commands_->Action(Control::mnuHilfe), HelpWindow::HasOwnHelp(offset));
    // The level caption and panel carry words of the language too.
    if (game_->LevelNumber > 0) {
        SetLevelPanel(BuiltInLevelPanelText(*game_, game_->LevelNumber));
        SetCaption(BuiltInLevelCaption(*game_, game_->LevelNumber));
    } else if (!game_->EditMode && !game_->CustomLevel && !game_->SolvedState &&
               (game_->ExternalLevel || game_->ClipboardLevel)) {
        BuildLevelCaption(*game_);
        ShowCollectionLevelTexts(*game_);
    }
    NameStatusPanels();
    CommandsChanged();
}

bool MainWindow::CloseQuery()
{
    Game& game = *game_;
    LeavePause(game);
    StopWalks(game);
    if (game.EditMode && !CancelEditing(game))
        return false;
    if (game.EditMode)
        return false;
    NoteUserActivity(game);
    if (game.SolvedState)
        SolvedButtonClick(game, quaderon::SolvedButton::Geloest);
    const int answer = AskDialog(LoadText(928), LoadText(951), LoadText(952), "", LoadText(961));
    if (answer != 1)
        return false;
    if (game.Orientation != 0)
        SetOrientation(game, 0);
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (closing_) {
        event->accept();
        return;
    }
    if (mailer_->Busy()) {
        // The mail is cancelled; then the close goes on as it would have, with or without its question.
        const bool quiet = answerYesToAll_;
        mailer_->Cancel();
        mailer_->WhenDone([this, quiet] {
            if (quiet)
                CloseWithoutAsking();
            else
                close();
        });
        event->ignore();
        return;
    }
    if (!CloseQuery()) {
        event->ignore();
        return;
    }
    closing_ = true;
    solver_->Cancel();
    music_->Shutdown();
    if (game_->ReplayMode)
        replay_->Exit(ReplayExit::Eject);
    WriteAutoload(*game_, folder_);
    settings_.Vollbild = Maximized();
    settings_.Midi = static_cast<std::int32_t>(music_->Music().Chosen());
    settings_.Toolbar = static_cast<std::int32_t>(toolbarPlace_);
    if (FitBoard()) {
        const QSize normal = normalGeometry_.isValid() && Maximized() ? normalGeometry_.size() : size();
        settings_.FitWidth = normal.width();
        settings_.FitHeight = normal.height();
    }
    settings_.Extern = game_->LastExternalFile;
    settings_.LevelName = recordLine_;
    settings_.ExtNr = game_->CollectionPosition;
    WriteSettings(*game_, settings_, texts_, folder_);
    // A splash or About window still up would keep the program running without its main window.
    TfrmSplash::CloseAll();
    CloseHelp();
    event->accept();
}

void MainWindow::CloseWithoutAsking()
{
    if (closing_)
        return;
    // A dialog that is open is cancelled first; its command then ends before the window closes. A command
    // may open the next dialog as it ends: that one is cancelled in the next round.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && quietCloseRounds_ < 16) {
        ++quietCloseRounds_;
        for (int guard = 0; modal && guard < 16; ++guard, modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
        QTimer::singleShot(0, this, [this] { CloseWithoutAsking(); });
        return;
    }
    TfrmSplash::CloseAll();
    answerYesToAll_ = true;
    const bool closed = close();
    answerYesToAll_ = false;
    // The last window gone ends the program; should the window refuse, the session ends it anyway. A mail
    // being cancelled closes the window itself once its transfer has stopped.
    if (!closed && !mailer_->Busy())
        QCoreApplication::quit();
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
}

void MainWindow::StartFirstLevel(const QString& commandLine)
{
    game_->ProgramFolder = folder_.string();
    // The command line names a level file; the hand-over's final blank is not part of it.
    std::string file = QStringToFileName(commandLine);
    if (!file.empty() && file.back() == ' ')
        file.pop_back();
    StartupHooks hooks;
    hooks.RestoreAutoload = [this] { return RestoreAutoload(*game_, folder_); };
    hooks.AutoloadOnLevelInPlay = [this] {
        return PositionIsOnCollectionLevel(AutoloadPath(folder_), game_->CurrentLevelFile,
                                           game_->HistoryLevel);
    };
    hooks.AskPlayerName = [this] {
        // The very first start: ask for a name once the window shows.
        firstStart_ = true;
        QTimer::singleShot(0, this, [this] { ChangePlayerCommand(); });
    };
    StartupLevel(*game_, file, settings_.Extern, settings_.ExtNr, hooks);
}

void MainWindow::CloseHelp()
{
    if (help_)
        help_->close();
}

void MainWindow::ShowHelp(int context)
{
    if (!help_)
        help_ = new HelpWindow(this);
    help_->ShowTopic(texts_.HelpFile, context);
}

void MainWindow::OpenPassedFile(const QString& commandLine)
{
    passedFiles_.append(commandLine);
    pacer_->Wake();
    OpenWaitingPassedFiles();
}

void MainWindow::OpenWaitingPassedFiles()
{
    // A message box or dialog on screen (say at start-up) finishes first; the file is opened after it.
    if (QApplication::activeModalWidget()) {
        if (!passedTimer_) {
            passedTimer_ = new QTimer(this);
            passedTimer_->setSingleShot(true);
            connect(passedTimer_, &QTimer::timeout, this, &MainWindow::OpenWaitingPassedFiles);
        }
        passedTimer_->start(100);
        return;
    }
    while (!passedFiles_.isEmpty())
        quaderon::OpenPassedFile(*game_, QStringToFileName(passedFiles_.takeFirst()));
    ActivateFirstInstance();
    CommandsChanged();
}

void MainWindow::ActivateFirstInstance()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void MainWindow::AnimationTick()
{
    Game& game = *game_;
    music_->AnimationTick();
    if (game.Paused)
        return;
    if (game.Prefs.Animation) {
        renderer_.DrawPusher(game.PusherCol, game.PusherRow);
        game.PusherFrame += game.PusherFrameDirection;
        if (game.PusherFrame < 0) {
            game.PusherFrame = 0;
            game.PusherFrameDirection = 1;
        } else if (game.PusherFrame > 5) {
            game.PusherFrame = 5;
            game.PusherFrameDirection = -1;
        }
    } else if (game.PusherFrame != 3) {
        // A standing pusher is drawn once, not on every tick.
        game.PusherFrame = 3;
        renderer_.DrawPusher(game.PusherCol, game.PusherRow);
    }
    if (game.ClockRunning && !game.SolvedState && !game.ReplayMode)
        ShowClockPanel();
}

void MainWindow::ShowClockPanel()
{
    panels_.value("pnlZeit")->setText(QString::fromStdString(ClockText(*game_)).left(10));
}

void MainWindow::RestPusher()
{
    Game& game = *game_;
    if (game.Paused || game.PusherFrame == 3)
        return;
    game.PusherFrame = 3;
    renderer_.DrawPusher(game.PusherCol, game.PusherRow);
}

int MainWindow::MsToNextClockSecond()
{
    const Game& game = *game_;
    // Nobody sees the clock of a minimized window: it rests until the window comes back.
    if (!game.ClockRunning || game.SolvedState || game.ReplayMode || game.Paused || isMinimized())
        return -1;
    const std::int64_t elapsed = ClockElapsedNow(*game_);
    // A clock that went backwards shows a fraction of days; once a second is enough for it too.
    if (elapsed < 0)
        return 1000;
    return static_cast<int>(1000 - elapsed % 1000) + 5;
}

} // namespace quaderon
