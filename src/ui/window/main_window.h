// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/frontend.h"
#include "core/game.h"
#include "records/level_browser.h"
#include "records/replay.h"
#include "ui/settings/settings.h"
#include "ui/texts/board_speech.h"
#include "ui/texts/string_table.h"
#include "ui/window/animation_pacer.h"
#include "view/board_renderer.h"

#include <filesystem>

#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include <memory>

class QGridLayout;

namespace quaderon {
class CommandUi;
class BoardArea;
class TfrmOwnDlg;
class TfrmSelPlayer;
class TfrmPlayerScores;
class HelpWindow;
class WavePlayer;
class MusicPlayer;
class TfrmRekorde;
class TfrmDlg;
class TfrmColgoto;
class HistoryRecorder;
class LevelMailer;
class SolverUi;

enum class ToolbarPlace { None = 0, Left = 1, Right = 2 };

// The main window: owns the game, is its frontend, and lays out the board, the tool bar and the status row.
class MainWindow : public QMainWindow, public Frontend, public ReplayView {
    Q_OBJECT
public:
    // Reads the settings of the program folder (see ProgramFolder) and starts the first level.
    explicit MainWindow(ScreenClass screen = ScreenClass::Large, const QString& commandLine = {});
    ~MainWindow() override;

    Game& GameState() { return *game_; }
    BoardRenderer& Renderer() { return renderer_; }
    CommandUi& Commands() { return *commands_; }
    // A held Shift or Ctrl key shows its own cursor over the board.
    bool KeyCursor() const { return shiftHeld_ || ctrlHeld_; }
    MusicPlayer& Music() { return *music_; }
    BoardArea* Board() const { return area_; }
    QSize FixedSize() const;
    // The board image without fitting: the classic size, or more for a big board, up to the screen.
    QSize PlainImageSize() const;
    void KeepOnScreen();
    // The tool bar's width when shown, else 0.
    int ToolbarWidth() const;
    // Places the board, the tool bar and the status row for the current size.
    void RelayOut() { ApplyLayout(); }
    bool Maximized() const;
    QPoint BoardImagePos() const { return boardPos_; }
    // A rectangle of the board image in the board area's coordinates.
    QRect ToWindow(const QRect& imageRect) const;
    // The display option: the window is resizable and the board fills it.
    bool FitBoard() const;
    void ToggleFitBoard();
    void SetToolbarPlace(ToolbarPlace place);
    ToolbarPlace Toolbar() const { return toolbarPlace_; }
    // Runs a command as the given one of its places would; without a place, as its first.
    void RunCommand(Command command, Control from = Control::None);
    void RunCommand(Control from) { RunCommand(CommandOf(from), from); }
    // The key-down handler of the play screen; returns true when the key was used.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormKeyUp(int key);
    void AnimationTick();
    // The step pacing ran out (tmrDelay): the game's solved test and the next step of a walk or import.
    void StepPacingEnded();
    QTimer& StepPacingTimer() { return tmrDelay_; }
    // The pacing of the animation tick: resting after a spell without input, woken by input.
    AnimationPacer& Animation() { return *pacer_; }
    QLabel* Panel(const QString& name) const;
    Texts& TextTable() { return texts_; }
    Settings& CurrentSettings() { return settings_; }
    const std::filesystem::path& ProgramFolderPath() const { return folder_; }
    TfrmOwnDlg& OwnDialog() { return *ownDlg_; }
    // Shows the window normal or maximized as the settings say.
    void ShowAtStart();
    void SelectLanguage(int offset);
    // Background pictures: a file of the player's, or the built-in one; the change commands.
    bool LoadBackgroundPicture(const std::string& path);
    void UseDefaultBackground();
    void ChangeBackground(int choiceFlags);
    // The help topic of a context number.
    void ShowHelp(int context);
    void CloseHelp();
    HelpWindow* Help() const { return help_; }
    // A level file named by a second copy of the program.
    void OpenPassedFile(const QString& commandLine);
    // Brings the window to the user: restored when minimized, else to the top.
    void ActivateFirstInstance();
    // Closes as the close box does once the player has said Yes to every question: open dialogs are
    // cancelled, the automatic position and the settings are written, and the program ends. For a
    // session that logs out (SIGTERM, SIGHUP).
    void CloseWithoutAsking();
    QPushButton* SolvedButton(const QString& name) const;
    QWidget* RecordsPanel() const { return recordsPanel_; }
    QWidget* ReplayPanel() const { return replayPanel_; }

    // Frontend
    void DrawSquare(int col, int row) override { renderer_.DrawSquare(col, row); }
    void DrawBox(int col, int row) override { renderer_.DrawBox(col, row); }
    void DrawPusher(int col, int row) override;
    // Ctrl+wheel and + / - on a big board: shows it larger or smaller (1 whole, up to the renderer's most).
    void ZoomBoard(int steps);
    void DrawBoxTag(int col, int row) override { renderer_.DrawBoxTag(col, row); }
    void DrawGoalTag(int col, int row) override { renderer_.DrawGoalTag(col, row); }
    void DrawSelectionMarker() override { renderer_.DrawSelectionMarker(); }
    void EraseSelectionMarker() override { renderer_.EraseSelectionMarker(); }
    void DrawBoard() override;
    void RefreshBoard() override;
    void ShowAnimationFrame() override;
    void UpdateBoardGeometry() override;
    void SetMoveCounter(const std::string& text) override;
    void SetPushCounter(const std::string& text) override;
    void SetLevelPanel(const std::string& text) override;
    void SetCaption(const std::string& text) override;
    void RefreshRecordsPanel() override;
    void CommandsChanged() override;
    void ShowSolvedDisplay() override;
    void HideSolvedDisplay() override;
    int ShowMessageDialog(const std::string& text) override;
    int AskDialog(const std::string& text, const std::string& yes, const std::string& no,
                  const std::string& cancel, const std::string& title) override;
    std::string LoadText(int baseId) override;
    void PlayWaveResource(const std::string& name) override;
    void StopRecordSound() override;
    bool StartStepPacing() override;
    std::int64_t NowMs() override;
    void NoteActivity() override;
    void SetBoardCursor(BoardCursor cursor) override;
    void SetCoordinates(const std::string& text) override;
    void ShowRecordsPanel(const RecordsPanelTexts& texts) override;
    void HideRecordsPanel() override;
    void SetRecordLine(const std::string& text) override;
    void ShowDeadlockWarning(const std::string& text) override;
    // A line over the records text of the status row until the position changes; offerUndo adds a link.
    void ShowNote(const QString& text, bool offerUndo);
    QLabel* Note() const { return note_; }
    SolverUi& Solver() { return *solver_; }
    void ShowErrorBox(const std::string& text) override;
    void PassCtrlKey() override;
    void DrawEditorSquare(int col, int row) override;
    void SetEditCursor(bool shown, int col, int row) override;
    void EditModeChanged(bool editing) override;
    bool AskSaveLevel(LevelSaveRequest& request) override;
    std::string AskFileName(const FileDialogRequest& request) override;
    // "Change player...": the player dialog, then the new player's history.
    void ChangePlayerCommand();
    // The editing cursor's ring, in board-image coordinates; empty when hidden.
    QRect EditCursorRect() const;
    int AskCollectionPosition(int current, int count) override;
    std::string AskLevelFile() override;
    // Go to level: the records dialog for the built-in levels.
    void GoToLevel();
    // "Recent collections": the last collections played, with the level each was left at.
    void FillRecentCollections();

    // The board for screen readers: its name (the level and what is left) and description (the latest
    // announcement, the pusher's square and what lies around it).
    QString BoardSpeechName() const;
    QString BoardSpeechDescription() const;
    // What was announced last: a step, push, undo, walk, solve or new level, or what a reading key read.
    QString LastAnnouncement() const { return announcement_; }
    // Announces what changed since the last announcement; runs by itself once the board comes to rest.
    void AnnounceBoardChange();
    // The coordinate panel shows the pusher's square while the mouse is not over the board.
    void ShowPusherSquare();

    // ReplayView
    void ShowTransport(const TransportState& state) override;
    void ShowReplayCategory(const std::string& word) override;
    void SetClipboardText(const std::string& text) override;
    Replay& ReplayControl() { return *replay_; }
    LevelMailer& Mailer() { return *mailer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The resting animation: the pusher stands, the clock panel shows its second, the time to the next.
    void ShowClockPanel();
    void RestPusher();
    int MsToNextClockSecond();
    void BuildStatusRow();
    void BuildToolbar();
    void BuildOverlayPanels();
    void ConnectReplayButtons();
    void ChooseTagColour(Command command, std::int32_t& colour);
    // The renderer writes tag numbers as the settings say.
    void ApplyTagStyle();
    void MarkUnusedSquares();
    void LayoutRecordsPanel();
    void ConnectCommands();
    void ApplyLayout();
    // Remembers the normal window's place, for the way back from maximized.
    void NoteNormalGeometry();
    // Back to the fixed size unless maximized or minimized.
    void KeepFixedSize();
    void UpdateBackgroundAlignment();
    void StartFirstLevel(const QString& commandLine);
    void ApplyLanguageEverywhere();
    // Screen readers: a change of the board waits for the board to come to rest, then is announced.
    void NoteBoardChange();
    void FocusBoard();
    void Speak(const QString& text);
    void NameStatusPanels();
    BoardSpeech Speech() const;
    BoardSpeech::View SpeechView() const;
    BoardSpeech::Place SpeechPlace() const;
    std::string SpeechLevelKey() const;
    bool CloseQuery();
    TfrmDlg& Browser();
    void OpenWaitingPassedFiles();
    class SettingsBridge;
    // What the command does; `from` is the place it was given from.
    void Execute(Command command, Control from);

    std::unique_ptr<Game> game_;
    ScreenClass screen_;
    BoardRenderer renderer_;
    std::unique_ptr<CommandUi> commands_;
    BoardArea* area_ = nullptr;
    QWidget* toolbar_ = nullptr;
    QGridLayout* toolbarGrid_ = nullptr;
    int toolbarFullWidth_ = 0;
    QWidget* statusRow_ = nullptr;
    QWidget* recordsPanel_ = nullptr; // pnlRek
    QWidget* replayPanel_ = nullptr;  // pnlTransport
    QLabel* editLegend_ = nullptr;    // pnlEditInfo
    QHash<QString, QLabel*> panels_;
    std::string recordLine_; // the records panel's text; the settings keep it as the level's name
    QHash<QString, QPushButton*> solvedButtons_;
    ToolbarPlace toolbarPlace_ = ToolbarPlace::Left;
    QPoint boardPos_;
    QRect normalGeometry_;
    QString captionBeforeSolve_; // the caption the solved display appended its time to
    QString solvedCaption_;
    QSize lastFixedSize_;
    QSize shownPlainImage_; // the plain image size of the last layout
    QTimer sizeGuard_;
    QTimer tmrDelay_;
    std::unique_ptr<AnimationPacer> pacer_;
    std::int64_t lastActivityMs_ = 0;
    QElapsedTimer clock_;
    bool resizing_ = false;
    BoardCursor lastCursor_ = BoardCursor::Walk;
    bool shiftHeld_ = false; // the Shift key is down: the cursor shows that no step is possible
    bool ctrlHeld_ = false;  // the Ctrl key is down: a push cursor shows the walk
    Texts texts_;
    Settings settings_;
    std::filesystem::path folder_;
    TfrmOwnDlg* ownDlg_ = nullptr;
    TfrmRekorde* recordsDialog_ = nullptr;
    std::unique_ptr<HistoryRecorder> recorder_;
    std::unique_ptr<LevelMailer> mailer_;
    std::unique_ptr<Replay> replay_;
    std::unique_ptr<SolverUi> solver_;
    QLabel* note_ = nullptr;
    std::unique_ptr<WavePlayer> sound_;
    std::unique_ptr<MusicPlayer> music_;
    HelpWindow* help_ = nullptr;
    TfrmSelPlayer* playerDialog_ = nullptr;
    TfrmPlayerScores* scoresDialog_ = nullptr;
    TfrmDlg* browser_ = nullptr; // the level file browser, made on first use
    LevelBrowserState browserState_;
    TfrmColgoto* collectionDialog_ = nullptr;
    bool firstStart_ = false;
    QTimer tmrPlayback_;
    bool startMaximized_ = false;
    bool closing_ = false;
    bool answerYesToAll_ = false; // while closing without asking: no question is shown
    int quietCloseRounds_ = 0;
    bool editCursorShown_ = false;
    int editCursorCol_ = 0;
    int editCursorRow_ = 0;
    QStringList passedFiles_; // handed over by a second start, not yet opened
    QTimer* passedTimer_ = nullptr;
    QTimer speechTimer_;
    BoardSpeech::Snapshot spoken_; // the board as last announced
    QString announcement_;
};

} // namespace quaderon
