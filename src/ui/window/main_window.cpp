#include "ui/window/main_window.h"

#include "ui/window/backgrounds.h"
#include "ui/window/board_area.h"
#include "ui/window/command_ui.h"
#include "ui/texts/file_name_text.h"
#include "ui/texts/help_window.h"
#include "ui/texts/localization.h"
#include "ui/platform/mail_command.h"
#include "ui/audio/midi_music.h"
#include "ui/dialogs/own_dialog.h"
#include "ui/settings/program_folder.h"
#include "ui/window/solver_ui.h"
#include "ui/audio/sound.h"
#include "ui/window/splash.h"
#include "ui/platform/web_links.h"
#include "core/file_io.h"
#include "core/menu_state.h"
#include "core/mouse_control.h"
#include "core/move_engine.h"
#include "core/orientation.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "levels/clipboard_input.h"
#include "ui/dialogs/collection_dialog.h"
#include "levels/collection_index.h"
#include "levels/editor.h"
#include "levels/level_files.h"
#include "levels/level_writer.h"
#include "levels/navigation.h"
#include "levels/history.h"
#include "ui/dialogs/level_browser_dialog.h"
#include "records/level_info.h"
#include "ui/dialogs/player_dialogs.h"
#include "records/players.h"
#include "records/positions.h"
#include "levels/scores.h"
#include "ui/dialogs/records_dialog.h"
#include "core/solved_display.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDateTime>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include <cstdio>
#include <map>

void QuaderonInitResources();

namespace quaderon {

namespace {

constexpr int StatusRowHeight = 20;
// Larger pictures are not taken as background.
constexpr std::uintmax_t MaxPictureFileBytes = 256u * 1024u * 1024u;
constexpr const char* MakerNotice = "(c) 2026 the Quaderon team";
constexpr const char* SpanishTranslator = "Inés Cajavera";
constexpr int RepeatButtonWidth = 150;

QCursor LoadCursor(const char* file, int hotX, int hotY, Qt::CursorShape fallback)
{
    QPixmap pixmap(QString(":/images/%1").arg(file));
    return pixmap.isNull() ? QCursor(fallback) : QCursor(pixmap, hotX, hotY);
}

} // namespace

// The steps of reading the settings file that act on the window.
class MainWindow::SettingsBridge : public SettingsHost {
public:
    explicit SettingsBridge(MainWindow& window) : window_(window) {}
    void ApplyLanguage() override { window_.ApplyLanguageEverywhere(); }
    void ApplyWindowState(bool maximized) override { window_.startMaximized_ = maximized; }
    void ApplyTagFont(const Settings& settings) override
    {
        Game& game = window_.GameState();
        game.TagColorFont = static_cast<std::uint32_t>(settings.TagColorFont);
        game.TagColorBox = static_cast<std::uint32_t>(settings.TagColorBox);
        game.TagColorTarget = static_cast<std::uint32_t>(settings.TagColorTarget);
        game.TagFontName = settings.TagFontName;
        game.TagFontSize = settings.TagFontSize;
        game.TagFontStyle = settings.TagFontStyle;
    }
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
        game.Commands.SetChecked("mnuMouseUndo", on);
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

    QImage sheet(":/images/tiles.png");
    renderer_.SetTileSheet(sheet);
    renderer_.SetBackground(QImage(":/images/background.png"), false);

    commands_ = std::make_unique<CommandUi>(this, menuBar());
    area_ = new BoardArea(*this);
    setCentralWidget(area_);
    BuildToolbar();
    BuildStatusRow();
    BuildOverlayPanels();
    ConnectCommands();
    renderer_.SetChangedHandler([this](const QRect& rect) { area_->update(rect.translated(boardPos_)); });

    tmrDelay_.setSingleShot(true);
    tmrDelay_.setInterval(36);
    tmrAnim_.setInterval(150);
    sizeGuard_.setSingleShot(true);
    sizeGuard_.setInterval(250);
    connect(&sizeGuard_, &QTimer::timeout, this, [this] { KeepFixedSize(); });
    connect(&tmrAnim_, &QTimer::timeout, this, &MainWindow::AnimationTick);

    qApp->installEventFilter(this);

    ownDlg_ = new TfrmOwnDlg(this);
    mailer_ = std::make_unique<LevelMailer>(*this);
    folder_ = ProgramFolder();
    game_->Commands.SetChecked("mnuTbrLeft", true);
    ApplyLayout();

    BuildBuiltInLevelIndex(*game_);
    // Start-up time varies from run to run; the music should too.
    game_->Random.seed(static_cast<std::mt19937::result_type>(QDateTime::currentMSecsSinceEpoch()));
    sound_ = std::make_unique<WavePlayer>();
    music_ = std::make_unique<MusicPlayer>(*game_);
    SettingsBridge bridge(*this);
    ReadSettings(*game_, settings_, texts_, {folder_, SystemLocaleName()}, bridge);
    game_->MousePushAroundCorners = game_->Commands.Checked("mnuMouseMode");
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
    for (auto [name, offset] :
         {std::pair{"mnuDeutsch", 0}, std::pair{"mnuEnglisch", 1000}, std::pair{"mnuSpanisch", 2000}})
        commands_->Action(name)->setIcon(FlagIcon(offset));
    commands_->Action("mnuSprache")->setIcon(FlagIcon(texts_.Offset()));

    StartFirstLevel(commandLine);
    setAcceptDrops(true);
    CommandsChanged();
    if (!game_->ForceAnimOff)
        tmrAnim_.start();
}

void MainWindow::ShowAtStart()
{
    // The normal place is the middle of the screen, also when starting maximized: restoring goes there.
    ApplyLayout();
    const int titleHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    CentreOnScreen(*this, FixedSize() + QSize(0, titleHeight));
    if (startMaximized_)
        showMaximized();
    else
        show();
}

void MainWindow::ApplyLanguageEverywhere()
{
    CloseHelp();
    quaderon::ApplyLanguage(*game_, texts_, {this, ownDlg_}, menuBar(), commands_->Action("mnuHilfe"),
                            HelpWindow::HasOwnHelp(texts_.Offset()));
    commands_->Action("mnuSprache")->setIcon(FlagIcon(texts_.Offset()));
    CommandsChanged();
}

void MainWindow::SelectLanguage(int offset)
{
    // The help shown is in the old language: it closes, and F1 opens the new one.
    CloseHelp();
    quaderon::SelectLanguage(*game_, texts_, offset, commands_->Action("mnuSprache"), {this, ownDlg_},
                             menuBar(), commands_->Action("mnuHilfe"), HelpWindow::HasOwnHelp(offset));
    // The level caption and panel carry words of the language too.
    if (game_->LevelNumber > 0) {
        SetLevelPanel(BuiltInLevelPanelText(*game_, game_->LevelNumber));
        SetCaption(BuiltInLevelCaption(*game_, game_->LevelNumber));
    }
    CommandsChanged();
}

bool MainWindow::CloseQuery()
{
    Game& game = *game_;
    LeavePause(game);
    game.WalkInterrupted = 1;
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
        mailer_->CloseWhenDone();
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
    settings_.Extern = game_->LastExternalFile;
    settings_.LevelName = panels_.value("pnlRekord")->text().toStdString();
    settings_.ExtNr = game_->CollectionPosition;
    settings_.TagColorFont = static_cast<std::int32_t>(game_->TagColorFont);
    settings_.TagColorBox = static_cast<std::int32_t>(game_->TagColorBox);
    settings_.TagColorTarget = static_cast<std::int32_t>(game_->TagColorTarget);
    settings_.TagFontName = game_->TagFontName;
    settings_.TagFontSize = game_->TagFontSize;
    settings_.TagFontStyle = game_->TagFontStyle;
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
    // The last window gone ends the program; should the window refuse, the session ends it anyway.
    if (!closed)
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
    hooks.AskPlayerName = [this] {
        // The very first start: ask for a name once the window shows.
        firstStart_ = true;
        QTimer::singleShot(0, this, [this] { ChangePlayerCommand(); });
    };
    StartupLevel(*game_, file, settings_.Extern, settings_.ExtNr, hooks);
}

bool MainWindow::LoadBackgroundPicture(const std::string& path)
{
    // An unreadable picture changes nothing; a name that is not a file is not waited on.
    std::string bytes;
    std::string error;
    if (ReadRegularFile(path, MaxPictureFileBytes, bytes, error) != ReadResult::Read)
        return false;
    const QImage picture = QImage::fromData(QByteArray::fromStdString(bytes));
    if (picture.isNull())
        return false;
    renderer_.SetBackground(picture, true);
    settings_.Background = true;
    settings_.BackgroundBmp = path;
    game_->Commands.SetChecked("mnuHGEigen", true);
    game_->Commands.SetChecked("mnuHGStandard", false);
    RedrawWholeBoard(*game_);
    area_->update();
    return true;
}

void MainWindow::UseDefaultBackground()
{
    renderer_.SetBackground(QImage(":/images/background.png"), false);
    settings_.Background = false; // the path stays: the next change starts from it
    game_->Commands.SetChecked("mnuHGEigen", false);
    game_->Commands.SetChecked("mnuHGStandard", true);
    RedrawWholeBoard(*game_);
    area_->update();
}

void MainWindow::ChangeBackground(int choiceFlags)
{
    if (settings_.BackgroundBmp.empty())
        return;
    const std::filesystem::path next =
        ChooseBackground(settings_.BackgroundBmp, ChoiceOfFlags(choiceFlags), game_->Random);
    if (!next.empty())
        LoadBackgroundPicture(next.string());
}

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

void MainWindow::MarkUnusedSquares()
{
    // Squares the pusher never entered and no box was pushed onto: a small inverted mark in the middle.
    Game& game = *game_;
    const BoardGeometry& g = renderer_.Geometry();
    QImage& image = const_cast<QImage&>(renderer_.Image());
    QPainter p(&image);
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    for (int row = 0; row < BoardRows; ++row)
        for (int col = 0; col < BoardCols; ++col)
            if (game.Board[Idx(col, row)] < cell::Wall && !game.TouchedSquares[Idx(col, row)]) {
                const QRect square = renderer_.SquareRect(col, row);
                p.fillRect(QRect(square.x() + 2 * g.W / 5, square.y() + g.H / 3, g.W / 5, g.H / 3),
                           Qt::black);
            }
    p.end();
    RefreshBoard();
}

void MainWindow::DrawEditorSquare(int col, int row)
{
    if (!InArray(col, row))
        return;
    const auto code = game_->Board[Idx(col, row)];
    if (code == cell::Pusher || code == cell::PusherOnGoal)
        renderer_.DrawPusher(col, row);
    else if (code == cell::Wall)
        renderer_.DrawWall(col, row);
    else
        renderer_.DrawSquare(col, row);
}

QRect MainWindow::EditCursorRect() const
{
    if (!editCursorShown_)
        return {};
    return renderer_.SquareRect(editCursorCol_, editCursorRow_).adjusted(-8, -8, 8, 8);
}

void MainWindow::SetEditCursor(bool shown, int col, int row)
{
    const QRect before = EditCursorRect();
    editCursorShown_ = shown;
    editCursorCol_ = col;
    editCursorRow_ = row;
    area_->update(before.translated(boardPos_));
    area_->update(EditCursorRect().translated(boardPos_));
}

void MainWindow::EditModeChanged(bool editing)
{
    // The legend of the editor keys covers the status row; the tool bar shows even when switched off.
    editLegend_->setVisible(editing);
    if (editing) {
        editLegend_->raise();
        editLegend_->setText(QString::fromStdString(LoadText(2)));
        panels_.value("pnlZeit")->setText("***");
        game_->ClockRunning = 0;
    } else {
        game_->ClockRunning = 1;
        editCursorShown_ = false;
    }
    toolbar_->setVisible(editing || toolbarPlace_ != ToolbarPlace::None);
    ApplyLayout();
    CommandsChanged();
    area_->update();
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
        browser_ = new TfrmDlg(browserState_, settings_.FavDir, std::move(services), this);
    }
    return *browser_;
}

bool MainWindow::AskSaveLevel(LevelSaveRequest& request)
{
    return Browser().RunSave(request, settings_.PlayerName, game_->SolFolder);
}

std::string MainWindow::AskFileName(const FileDialogRequest& request)
{
    QFileDialog dialog(this, QString::fromStdString(request.Title), QString::fromStdString(request.Folder));
    dialog.setNameFilter(QString::fromStdString(request.Filter));
    dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.DefaultSuffix.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.DefaultSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first().toStdString();
}

void MainWindow::ChangePlayerCommand()
{
    if (!playerDialog_)
        playerDialog_ = new TfrmSelPlayer(PlayerChoiceList(settings_.PlayerName, folder_), this);
    LocalizeComponents(*playerDialog_, [this](int id) { return LoadText(id); });
    if (auto name = RunPlayerDialog(*playerDialog_, settings_.PlayerName, firstStart_,
                                    [this](int id) { return LoadText(id); }))
        settings_.PlayerName = ChangePlayer(*game_, folder_, *name);
    CommandsChanged();
}

void MainWindow::PlayWaveResource(const std::string& name)
{
    sound_->PlayWaveResource(name);
}

void MainWindow::StopRecordSound()
{
    sound_->StopRecordSound();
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
    OpenWaitingPassedFiles();
}

void MainWindow::OpenWaitingPassedFiles()
{
    // A message box or dialog on screen (say at start-up) or a level change under way finishes first; the
    // file is opened after it.
    if (QApplication::activeModalWidget() || game_->NavigationRunning || game_->RestartRunning) {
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

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    // Only the first file of a drop counts.
    OpenDroppedFile(*game_, LocalFileOfUrl(urls.first()));
    ActivateFirstInstance();
    CommandsChanged();
}

void MainWindow::PassCtrlKey()
{
    FormKeyDown(Qt::Key_Control, Qt::ControlModifier);
    FormKeyUp(Qt::Key_Control);
}

int MainWindow::AskCollectionPosition(int current, int count)
{
    if (!collectionDialog_)
        collectionDialog_ = new TfrmColgoto(this);
    TfrmColgoto::Request request;
    request.LevelCount = count;
    request.Position = current;
    request.Titles = CollectionLevelTitles(game_->FileLines);
    // Each level of a collection file keeps its own history; clipboard text keeps none.
    if (!game_->ClipboardLevel && !game_->CurrentLevelFile.empty()) {
        const Game& game = *game_;
        const std::filesystem::path programFolder = folder_;
        const std::string levelFile = game_->CurrentLevelFile;
        request.Solved = [&game, programFolder, levelFile](int level) {
            return StoredLevelBests(game, programFolder, levelFile, level).Solved;
        };
    }
    return collectionDialog_->Run(std::move(request), [this](int id) { return LoadText(id); });
}

std::string MainWindow::AskLevelFile()
{
    // The browser starts at its last file, else at the current level file or the dialogs' folder.
    if (browserState_.BrowserPath.empty())
        browserState_.BrowserPath = !game_->CurrentLevelFile.empty() ? game_->CurrentLevelFile
                                    : !game_->DialogFolder.empty()   ? game_->DialogFolder
                                                                     : folder_.string();
    return Browser().RunLoad(settings_.PlayerName, game_->SolFolder);
}

QLabel* MainWindow::Panel(const QString& name) const
{
    return panels_.value(name);
}
QPushButton* MainWindow::SolvedButton(const QString& name) const
{
    return solvedButtons_.value(name);
}

void MainWindow::BuildStatusRow()
{
    statusRow_ = new QWidget(area_);
    statusRow_->setObjectName("pnlGrp");
    statusRow_->setAutoFillBackground(true);
    const int rowWidth = renderer_.Image().width();
    statusRow_->setFixedSize(rowWidth, StatusRowHeight);
    struct PanelPlace {
        const char* name;
        int x;
        int width;
        const char* text;
    };
    QFont small = font();
    small.setPointSize(8);
    for (const PanelPlace& p :
         {PanelPlace{"pnlLevel", 0, 73, ""}, PanelPlace{"pnlZuege", 75, 73, ""},
          PanelPlace{"pnlSchuebe", 150, 73, ""}, PanelPlace{"pnlKoord", 225, 45, "---"},
          PanelPlace{"pnlZeit", 272, 62, "00:00:00"}, PanelPlace{"pnlRekord", 336, rowWidth - 336, ""}}) {
        auto* label = new QLabel(QString::fromUtf8(p.text), statusRow_);
        label->setObjectName(p.name);
        label->setGeometry(p.x, 0, p.width, StatusRowHeight);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(small);
        panels_.insert(p.name, label);
    }
    panels_.value("pnlRekord")->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    note_ = new QLabel(statusRow_);
    note_->setObjectName("pnlNote");
    note_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    note_->setFont(small);
    note_->setAutoFillBackground(true);
    note_->setPalette(QPalette(QColor(255, 246, 200)));
    note_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    note_->setFocusPolicy(Qt::NoFocus);
    note_->hide();
    connect(note_, &QLabel::linkActivated, this, [this] {
        note_->hide();
        RunCommand("mnuUndo");
    });

    for (auto name : {"cmdRepeat", "cmdGeloest", "cmdCopySolution", "cmdNextUnsolved"}) {
        auto* button = new QPushButton(area_);
        button->setObjectName(name);
        button->hide();
        solvedButtons_.insert(name, button);
    }
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(11);
    solvedButtons_.value("cmdGeloest")->setFont(bold);
    connect(solvedButtons_.value("cmdGeloest"), &QPushButton::clicked, this,
            [this] { SolvedButtonClick(*game_, quaderon::SolvedButton::Geloest); });
    // The solution just made, as text for other programs and forums; the solved display stays.
    connect(solvedButtons_.value("cmdCopySolution"), &QPushButton::clicked, this, [this] {
        SetClipboardText(game_->MoveHistory.substr(0, static_cast<std::size_t>(game_->MoveCount)));
        solvedButtons_.value("cmdGeloest")->setFocus();
    });
    // After a solve the background may change, as the change flags ask.
    for (QPushButton* button : solvedButtons_)
        if (button->objectName() != "cmdCopySolution")
            connect(button, &QPushButton::clicked, this, [this] {
                const int flags = settings_.ChangeBackGround;
                if (settings_.Background &&
                    (flags == 17 || flags == 25 || flags == 18 || flags == 26 || flags == 20 || flags == 28))
                    ChangeBackground(flags & 7);
                CommandsChanged();
            });
    connect(solvedButtons_.value("cmdRepeat"), &QPushButton::clicked, this,
            [this] { SolvedButtonClick(*game_, quaderon::SolvedButton::Repeat); });
    connect(solvedButtons_.value("cmdNextUnsolved"), &QPushButton::clicked, this,
            [this] { SolvedButtonClick(*game_, quaderon::SolvedButton::NextUnsolved); });
}

void MainWindow::BuildOverlayPanels()
{
    // The records panel over the lower part of the board: three rows of a label and two values.
    recordsPanel_ = new QFrame(area_);
    recordsPanel_->setObjectName("pnlRek");
    static_cast<QFrame*>(recordsPanel_)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    recordsPanel_->setAutoFillBackground(true);
    QFont fixed("DejaVu Sans Mono");
    fixed.setStyleHint(QFont::Monospace);
    for (auto [name, tag] :
         {std::pair{"pnlRekPers", 250}, std::pair{"pnlRekBisher", 251}, std::pair{"pnlRekWR", 252}}) {
        auto* label = new QLabel(recordsPanel_);
        label->setObjectName(name);
        label->setProperty("Tag", tag);
        label->setProperty("Kind", "panel");
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_.insert(name, label);
    }
    for (auto name : {"pnlRekP1", "pnlRekP2", "pnlRekB1", "pnlRekB2", "pnlRekWR1", "pnlRekWR2"}) {
        auto* value = new QLabel(recordsPanel_);
        value->setObjectName(name);
        value->setFont(fixed);
        value->setAlignment(Qt::AlignCenter);
        value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_.insert(name, value);
    }
    recordsPanel_->hide();

    // The replay buttons lie over the records text of the status row.
    replayPanel_ = new QWidget(area_);
    replayPanel_->setObjectName("pnlTransport");
    replayPanel_->setAutoFillBackground(true);
    struct TransportButton {
        const char* name;
        int tag;
        const char* symbol;
    };
    for (const TransportButton& b :
         {TransportButton{"bbtStart", 300, "\u25B6"}, TransportButton{"bbtStop", 301, "\u275A\u275A"},
          TransportButton{"bbtFastFwd", 307, "\u25B6\u25B6"}, TransportButton{"bbtBackPlay", 302, "\u25C0"},
          TransportButton{"bbtEinzeln", 303, "\u25B6|"}, TransportButton{"bbtEinzelRueck", 304, "|\u25C0"},
          TransportButton{"bbtAnfang", 305, "|\u25C0\u25C0"}, TransportButton{"bbtTakeover", 308, "\u2714"},
          TransportButton{"bbtEject", 306, "\u2716"}}) {
        auto* button = new QPushButton(QString::fromUtf8(b.symbol), replayPanel_);
        button->setObjectName(b.name);
        button->setProperty("Tag", b.tag);
        button->setProperty("Kind", "bitmap");
        button->setFocusPolicy(Qt::NoFocus);
    }
    replayPanel_->hide();

    editLegend_ = new QLabel(area_);
    editLegend_->setObjectName("pnlEditInfo");
    editLegend_->setProperty("Tag", 2);
    editLegend_->setProperty("Kind", "panel");
    editLegend_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    editLegend_->setAutoFillBackground(true);
    editLegend_->hide();
}

void MainWindow::ConnectReplayButtons()
{
    auto button = [this](const char* name) { return replayPanel_->findChild<QPushButton*>(name); };
    connect(button("bbtStart"), &QPushButton::clicked, this, [this] { replay_->PlayForward(false); });
    connect(button("bbtFastFwd"), &QPushButton::clicked, this, [this] { replay_->PlayForward(true); });
    connect(button("bbtStop"), &QPushButton::clicked, this, [this] { replay_->Pause(); });
    connect(button("bbtBackPlay"), &QPushButton::clicked, this, [this] { replay_->PlayBackward(); });
    connect(button("bbtEinzeln"), &QPushButton::clicked, this, [this] { replay_->SingleStep(); });
    connect(button("bbtEinzelRueck"), &QPushButton::clicked, this, [this] { replay_->SingleStepBack(); });
    connect(button("bbtAnfang"), &QPushButton::clicked, this, [this] { replay_->ToStart(); });
    connect(button("bbtEject"), &QPushButton::clicked, this, [this] { replay_->Exit(ReplayExit::Eject); });
    connect(button("bbtTakeover"), &QPushButton::clicked, this, [this] { replay_->Takeover(); });
    // The right button on three of them: tools for the player.
    for (auto name : {"bbtStart", "bbtFastFwd", "bbtBackPlay"})
        button(name)->installEventFilter(this);
    panels_.value("pnlZeit")->installEventFilter(this);
}

void MainWindow::ShowTransport(const TransportState& state)
{
    auto button = [this](const char* name) { return replayPanel_->findChild<QPushButton*>(name); };
    replayPanel_->setVisible(state.PanelVisible);
    if (state.PanelVisible)
        replayPanel_->raise();
    button("bbtStart")->setVisible(state.StartVisible);
    button("bbtBackPlay")->setVisible(state.BackPlayVisible);
    QPushButton* stop = button("bbtStop");
    stop->setVisible(state.StopVisible);
    stop->move((state.StopAtBackPlay ? button("bbtBackPlay") : button("bbtStart"))->pos());
    if (state.TimerOn) {
        tmrPlayback_.setInterval(state.IntervalMs);
        tmrPlayback_.start();
    } else {
        tmrPlayback_.stop();
    }
}

void MainWindow::ShowReplayCategory(const std::string& word)
{
    QLabel* clock = panels_.value("pnlZeit");
    if (word.empty()) {
        clock->setToolTip(QString());
        clock->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return;
    }
    clock->setText(QString::fromStdString(word));
    clock->setToolTip(QString::fromStdString(LoadText(310)));
    clock->setFrameStyle(QFrame::Panel | QFrame::Plain);
}

void MainWindow::SetClipboardText(const std::string& text)
{
    QApplication::clipboard()->setText(QString::fromStdString(text));
}

void MainWindow::LayoutRecordsPanel()
{
    const BoardGeometry& g = renderer_.Geometry();
    const int w = g.W, h = g.H;
    const int n = (39 * 3 / w) * w;
    const int lastCol = g.Columns - 1, lastRow = g.Rows - 1;
    recordsPanel_->setGeometry(boardPos_.x() + 3 * w, boardPos_.y() + h * (lastRow - 2), w * (lastCol - 5),
                               3 * h);
    const int labelWidth = recordsPanel_->width() - 2 * n;
    const char* rows[3][3] = {{"pnlRekPers", "pnlRekP1", "pnlRekP2"},
                              {"pnlRekBisher", "pnlRekB1", "pnlRekB2"},
                              {"pnlRekWR", "pnlRekWR1", "pnlRekWR2"}};
    for (int i = 0; i < 3; ++i) {
        panels_.value(rows[i][0])->setGeometry(0, i * h, labelWidth, h);
        panels_.value(rows[i][1])->setGeometry(labelWidth, i * h, n, h);
        panels_.value(rows[i][2])->setGeometry(recordsPanel_->width() - n, i * h, n, h);
    }
}

void MainWindow::BuildToolbar()
{
    toolbar_ = new QWidget(area_);
    toolbar_->setObjectName("tbr1");
    toolbar_->setAutoFillBackground(true);
    toolbarGrid_ = new QGridLayout(toolbar_);
    toolbarGrid_->setContentsMargins(2, 2, 2, 2);
    toolbarGrid_->setSpacing(1);
    const QStringList& names = CommandUi::PlayToolButtons();
    const QStringList& editNames = CommandUi::EditToolButtons();
    QStringList all = names;
    for (const QString& n : editNames)
        if (!all.contains(n))
            all.append(n);
    int index = 0;
    for (const QString& name : all) {
        auto* button = new QToolButton(toolbar_);
        button->setObjectName(name);
        button->setDefaultAction(commands_->Action(name));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(32, 32);
        toolbarGrid_->addWidget(button, index / 2, index % 2);
        ++index;
    }
    toolbarGrid_->setRowStretch(index / 2 + 1, 1);
    toolbar_->adjustSize();
    toolbarFullWidth_ = toolbar_->sizeHint().width();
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
    auto is = [&name](std::initializer_list<const char*> names) {
        for (auto n : names)
            if (name == QLatin1String(n))
                return true;
        return false;
    };
    if (name.startsWith("tbn") || name.startsWith("pmn"))
        NoteUserActivity(game);

    if (is({"mnuQdroStandard"}))
        ChooseStandardSet(game);
    else if (is({"mnuQdroPlus"}))
        ChoosePlusSet(game);
    else if (is({"mnuZuStandard", "tbnToStandard", "pmnZuStandard"}))
        BackToBuiltIn(game);
    else if (is({"mnuEnde"}))
        close();
    else if (is({"mnuLadeLevel", "tbnGotoLvl", "pmnGeheZu"}))
        GoToLevel();
    else if (is({"mnuHGEigen"})) {
        QString file = QFileDialog::getOpenFileName(this, QString::fromStdString(LoadText(620)),
                                                    QString::fromStdString(settings_.BackgroundBmp),
                                                    "Bitmap, JPG (*.bmp *.jpg *.BMP *.JPG)");
        if (!file.isEmpty())
            LoadBackgroundPicture(file.toStdString());
    } else if (is({"mnuHGStandard"})) {
        UseDefaultBackground();
    } else if (is({"mnuBGNewStart", "mnuBGNewSolved"})) {
        const int bit = name == "mnuBGNewStart" ? 8 : 16;
        settings_.ChangeBackGround ^= bit;
        game.Commands.SetChecked(name.toStdString(), (settings_.ChangeBackGround & bit) != 0);
    } else if (is({"mnuBGNxt", "mnuBGprev", "mnuBGrandom"})) {
        const int bit = name == "mnuBGNxt" ? 1 : name == "mnuBGprev" ? 2 : 4;
        settings_.ChangeBackGround = (settings_.ChangeBackGround & ~7) | bit;
        game.Commands.CheckRadio({"mnuBGNxt", "mnuBGprev", "mnuBGrandom"}, name.toStdString());
    } else if (is({"mnuTaggedFont"})) {
        const QString caption = windowTitle();
        setWindowTitle(QString::fromStdString(LoadText(125)));
        QFont start(QString::fromStdString(game.TagFontName), game.TagFontSize);
        start.setBold(game.TagFontStyle & 1);
        start.setItalic(game.TagFontStyle & 2);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, start, this);
        setWindowTitle(caption);
        if (ok) {
            game.TagFontName = chosen.family().toStdString();
            game.TagFontSize = std::clamp(chosen.pointSize(), MinTagFontSize, MaxTagFontSize);
            game.TagFontStyle = (chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0);
            RedrawWholeBoard(game);
        }
    } else if (is({"numbercolor1"})) {
        ChooseTagColour("numbercolor1", game.TagColorFont);
    } else if (is({"boxtagcolor1"})) {
        ChooseTagColour("boxtagcolor1", game.TagColorBox);
    } else if (is({"targettagcolor1"})) {
        ChooseTagColour("targettagcolor1", game.TagColorTarget);
    } else if (is({"pmnShowPath"})) {
        MarkUnusedSquares();
    } else if (is({"pmnHidePath"})) {
        RedrawWholeBoard(game, true);
        RefreshBoard();
    } else if (is({"mnuMidiOn"})) {
        music_->Select(MidiMode::On);
    } else if (is({"mnuMidiIdle"})) {
        music_->Select(MidiMode::Idle);
    } else if (is({"mnuMidiOff"})) {
        music_->Select(MidiMode::Off);
    } else if (is({"mnuHilfe1"})) {
        ShowHelp(0);
    } else if (is({"mnuEditEin", "tbnEdit"})) {
        if (game.ReplayMode)
            replay_->Exit(ReplayExit::Eject);
        EnterEditMode(game);
    } else if (is({"mnuSpielfeldNeu", "pmnEdClear"})) {
        ClearBoard(game);
    } else if (is({"mnuChngBoardSz", "pmnEdSize"})) {
        ChangeBoardSize(game);
    } else if (is({"pmnEdZentrieren"})) {
        CentreLevel(game);
    } else if (is({"mnuWeiterNeu", "tbnOK", "pmnEditWeiterNeu"})) {
        FinishEditing(game);
    } else if (is({"mnuWeiterAlt", "pmnEditWeiterAlt"}) || (is({"tbnCancel"}) && game.EditMode)) {
        CancelEditing(game);
    } else if (is({"tbnSpace", "tbnGoal", "tbnBox", "tbnBoxGoal", "tbnMan", "tbnManGoal", "tbnWall"})) {
        static const std::map<QString, std::uint8_t> pieces = {
            {"tbnSpace", cell::Floor},       {"tbnGoal", cell::Goal},  {"tbnBox", cell::Box},
            {"tbnBoxGoal", cell::BoxOnGoal}, {"tbnMan", cell::Pusher}, {"tbnManGoal", cell::PusherOnGoal},
            {"tbnWall", cell::Wall}};
        SetPiece(game, pieces.at(name));
    } else if (is({"pmnEdWeg", "pmnEdZiel", "pmnEdKiste", "pmnEdKisteZ", "pmnEdQdro", "pmnEdQdroZ",
                   "pmnEdWand"})) {
        static const std::map<QString, std::uint8_t> pieces = {
            {"pmnEdWeg", cell::Floor},        {"pmnEdZiel", cell::Goal},   {"pmnEdKiste", cell::Box},
            {"pmnEdKisteZ", cell::BoxOnGoal}, {"pmnEdQdro", cell::Pusher}, {"pmnEdQdroZ", cell::PusherOnGoal},
            {"pmnEdWand", cell::Wall}};
        PlacePopupPiece(game, pieces.at(name));
    } else if (is({"mnuExportLvl"})) {
        ExportLevel(game);
    } else if (is({"mnuPlayerName"})) {
        ChangePlayerCommand();
    } else if (is({"mnuAllScores"})) {
        if (!scoresDialog_)
            scoresDialog_ = new TfrmPlayerScores(this);
        LocalizeComponents(*scoresDialog_, [this](int id) { return LoadText(id); });
        RunPlayerScoresDialog(*scoresDialog_, game, folder_);
    } else if (is({"mnuStellungSave"})) {
        SavePositionCommand(game);
    } else if (is({"mnuStellungOpen"})) {
        RestorePositionCommand(game);
    } else if (is({"mnuLevelInfo", "tbnInfo", "pmnInfo"})) {
        QCoreApplication::processEvents();
        NoteUserActivity(game);
        browserState_.BrowserPath = game.CurrentLevelFile;
        Browser().RunInfo(BuildLevelInfo(game, folder_, settings_.PlayerName));
        PassCtrlKey();
    } else if (is({"mnuDiskLaden", "tbnLoadLvl", "pmnDiskLaden"}))
        LoadOwnLevel(game);
    else if (is({"mnuClipboardMaze"}))
        ImportLevelsFromClipboard(game, QApplication::clipboard()->text().toStdString());
    else if (is({"Clipboard1"}))
        ImportMovesFromClipboard(game, QApplication::clipboard()->text().toStdString());
    else if (is({"mnuCopyMoves"}) || is({"mnuCopyLevel"})) {
        const std::string text = is({"mnuCopyMoves"}) ? CopyMovesText(game) : CopyLevelText(game);
        if (!text.empty())
            SetClipboardText(text);
    } else if (is({"mnuAbout"})) {
        QCoreApplication::processEvents();
        QMessageBox::about(
            this, AppTitle,
            QString("%1 %2\nVersion %3").arg(AppTitle, MakerNotice, QStringLiteral(QUADERON_VERSION)));
    } else if (is({"Info1"})) {
        QCoreApplication::processEvents();
        auto* about = new TfrmSplash(TfrmSplash::WebHost(QString::fromStdString(folder_.string())));
        connect(about, &TfrmSplash::WebLabelClicked, this, [this] { RunCommand("mnuDownloadLevels"); });
        about->CloseAfter(20000);
        about->show();
        about->raise();
    } else if (is({"mnuCredits"})) {
        const std::string levels(LevelAuthors[4].Name);
        ShowMessageDialog(LoadText(981) + ":\n\n" + levels + " (" + LoadText(983) + ")\n" +
                          SpanishTranslator + " (" + LoadText(982) + ")");
    } else if (is({"mnuDownloadLevels"})) {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(WebAddress(ReadWebHost(folder_)))));
    } else if (is({"tbnEMail"})) {
        mailer_->ButtonPressed(game, settings_.Hidden,
                               QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
    } else if (is({"mnuVorspielen", "tbnPlayback", "pmnVorspielen"}))
        replay_->Start();
    else if (is({"tbnCancel"}) && game.ReplayMode)
        replay_->Exit(ReplayExit::Eject);
    else if (is({"mnuNxtLevel", "tbnNxtLvl", "pmnNxtLvl"}))
        NextLevel(game);
    else if (is({"mnuVorigLevel", "tbnPrvLvl", "pmnVorigLevel"}))
        PreviousLevel(game);
    else if (is({"mnuNextUnsolved", "tbnNextUnsolved", "pmnNextUnsolved"}))
        NextLevel(game, LevelSender::Unsolved);
    else if (is({"mnuPrevUnsolved", "tbnPrevUnsolved", "pmnPrevUnsolved"}))
        PreviousLevel(game, LevelSender::Unsolved);
    else if (is({"mnuOrig", "pmnOrig"}))
        SetOrientation(game, 0);
    else if (is({"mnuMirror", "pmnMirror"}))
        SetOrientation(game, 1);
    else if (is({"mnuUpsideDown", "pmnUpsideDown"}))
        SetOrientation(game, 2);
    else if (is({"mnuTurned", "pmnTurn"}))
        SetOrientation(game, 3);
    else if (is({"mnuUndo", "tbnUndo", "pmnUndo"}) && game.EditMode)
        EditUndo(game);
    else if (is({"mnuUndo", "tbnUndo"}))
        UndoCommand(game, false);
    else if (is({"pmnUndo"}))
        UndoCommand(game, true);
    else if (is({"tbnUndoMany"}))
        UndoSeveral(game);
    else if (is({"Redo1", "tbnRedo"}))
        RedoStep(game);
    else if (is({"tbnRedoMany"}))
        RedoSeveral(game);
    else if (is({"mnuRestartLevel", "tbnRestartLvl", "pmnNeustartLevel"}))
        RestartLevel(game);
    else if (is({"mnuSetBmk", "tbnSetBmk"}))
        SetBookmark(game);
    else if (is({"mnuPrevBmk", "tbnGotoBmk"}))
        JumpToPreviousBookmark(game);
    else if (is({"mnuMouseMode"}))
        TogglePushAroundCorners(game);
    else if (is({"mnuMouseUndo"}))
        ToggleRightButtonUndo(game);
    else if (is({"mnuTbrLeft"}))
        SetToolbarPlace(ToolbarPlace::Left);
    else if (is({"mnuTbrRight"}))
        SetToolbarPlace(ToolbarPlace::Right);
    else if (is({"mnuTbrNone"}))
        SetToolbarPlace(ToolbarPlace::None);
    else if (is({"mnuRandAutom", "mnuRandArt"})) {
        if (game.MoveCount > 0 &&
            AskDialog(LoadText(962), LoadText(951), LoadText(952), "", LoadText(960)) != 1) {
            CommandsChanged();
            return;
        }
        const bool autom = name == "mnuRandAutom";
        const bool checked = !game.Commands.Checked(autom ? "mnuRandAutom" : "mnuRandArt");
        game.Commands.SetChecked(autom ? "mnuRandAutom" : "mnuRandArt", checked);
        if (autom)
            game.Anzeigeart = checked ? (game.Anzeigeart & ~2) : (game.Anzeigeart | 2);
        else
            game.Anzeigeart = checked ? (game.Anzeigeart | 1) : (game.Anzeigeart & ~1);
        RestartLevel(game);
    } else if (is({"mnuWandTransparent", "mnuWegTransp"})) {
        const bool walls = name == "mnuWandTransparent";
        const char* own = walls ? "mnuWandTransparent" : "mnuWegTransp";
        const char* other = walls ? "mnuWegTransp" : "mnuWandTransparent";
        const bool on = !game.Commands.Checked(own);
        game.Commands.SetChecked(own, on);
        if (on)
            game.Commands.SetChecked(other, false);
        RedrawWholeBoard(game);
    } else if (is({"mnuHint"})) {
        solver_->Hint();
    } else if (is({"mnuSolve"})) {
        solver_->Solve();
    } else if (is({"mnuDeadSquares", "mnuDeadlockWarn"})) {
        game.Commands.SetChecked(name.toStdString(), !game.Commands.Checked(name.toStdString()));
        if (name == "mnuDeadSquares")
            RedrawWholeBoard(game, true);
    } else if (is({"mnuAnim"})) {
        game.Commands.SetChecked("mnuAnim", !game.Commands.Checked("mnuAnim"));
        game.PusherFrame = screen_ == ScreenClass::Large ? 2 : 4;
        renderer_.DrawPusher(game.PusherCol, game.PusherRow);
    } else if (is({"mnuDeutsch"})) {
        SelectLanguage(LanguageGerman);
    } else if (is({"mnuEnglisch"})) {
        SelectLanguage(LanguageEnglish);
    } else if (is({"mnuSpanisch"})) {
        SelectLanguage(LanguageSpanish);
    } else if (is({"mnuSoundHighscore", "mnuSound", "mnuWarn"})) {
        game.Commands.SetChecked(name.toStdString(), !game.Commands.Checked(name.toStdString()));
    }
    CommandsChanged();
}

bool MainWindow::Maximized() const
{
    // The window manager's own state: a maximized window keeps its way back to the normal size.
    return (windowState() & Qt::WindowMaximized) != 0;
}

int MainWindow::ToolbarWidth() const
{
    // Both columns, whichever buttons the current mode hides: the window keeps its width through a replay.
    return toolbarPlace_ == ToolbarPlace::None ? 0 : toolbarFullWidth_;
}

QSize MainWindow::FixedSize() const
{
    const QSize image = renderer_.Image().size();
    const int toolbarWidth = ToolbarWidth();
    const int menuHeight = menuBar()->sizeHint().height();
    return {image.width() + toolbarWidth, menuHeight + 1 + image.height() + 2 + StatusRowHeight + 3};
}

void MainWindow::SetToolbarPlace(ToolbarPlace place)
{
    toolbarPlace_ = place;
    game_->Commands.CheckRadio({"mnuTbrLeft", "mnuTbrRight", "mnuTbrNone"},
                               place == ToolbarPlace::Left    ? "mnuTbrLeft"
                               : place == ToolbarPlace::Right ? "mnuTbrRight"
                                                              : "mnuTbrNone");
    ApplyLayout();
    RedrawWholeBoard(*game_, true);
    CommandsChanged();
}

void MainWindow::ApplyLayout()
{
    if (resizing_)
        return;
    resizing_ = true;
    const QSize image = renderer_.Image().size();
    const bool toolbarShown = toolbarPlace_ != ToolbarPlace::None;
    toolbar_->setVisible(toolbarShown);
    const int toolbarWidth = ToolbarWidth();
    const QSize fixed = FixedSize();
    setMinimumSize(fixed);
    // Maximized, the window manager owns the size; otherwise the window has exactly its fixed size. A new
    // fixed size applies at once; a size the window was given from outside is undone a moment later, since
    // the window manager announces its maximized state only after the new size.
    if (fixed != lastFixedSize_ || !isVisible())
        KeepFixedSize();
    else if (size() != fixed)
        sizeGuard_.start();
    lastFixedSize_ = fixed;

    const int areaWidth = area_->width() > 0 ? area_->width() : fixed.width();
    const int areaHeight =
        area_->height() > 0 ? area_->height() : fixed.height() - menuBar()->sizeHint().height();
    int left = (areaWidth - toolbarWidth - image.width()) / 2 +
               (toolbarPlace_ == ToolbarPlace::Left ? toolbarWidth : 0);
    int top = 1;
    if (Maximized())
        top = std::max(0, (areaHeight - image.height()) / 2 - (StatusRowHeight + 2));
    boardPos_ = QPoint(left, top);

    if (toolbarShown) {
        toolbar_->setGeometry(toolbarPlace_ == ToolbarPlace::Left ? 0 : areaWidth - toolbarWidth, 0,
                              toolbarWidth, std::max(toolbar_->sizeHint().height(), areaHeight));
    }
    const int statusTop = top + image.height() + 2;
    statusRow_->move(left, statusTop);
    const int rowWidth = image.width();
    auto* repeat = solvedButtons_.value("cmdRepeat");
    auto* solved = solvedButtons_.value("cmdGeloest");
    auto* next = solvedButtons_.value("cmdNextUnsolved");
    auto* copy = solvedButtons_.value("cmdCopySolution");
    repeat->setGeometry(left, statusTop - 1, RepeatButtonWidth, StatusRowHeight + 2);
    solved->setGeometry(left + RepeatButtonWidth, statusTop - 1, rowWidth - 2 * RepeatButtonWidth,
                        StatusRowHeight + 2);
    // Above the right end of the row, beside the records panel, so the result keeps its full width.
    copy->setGeometry(left + rowWidth - RepeatButtonWidth, statusTop - StatusRowHeight - 4, RepeatButtonWidth,
                      StatusRowHeight + 2);
    next->setGeometry(left + rowWidth - RepeatButtonWidth, statusTop - 1, RepeatButtonWidth,
                      StatusRowHeight + 2);

    editLegend_->setGeometry(left, statusTop, rowWidth, StatusRowHeight);
    // The replay buttons lie over the records text: eight equal places, the exit button takes the rest.
    QLabel* records = panels_.value("pnlRekord");
    replayPanel_->setGeometry(left + records->x(), statusTop - 1, records->width(), StatusRowHeight + 1);
    const int place = records->width() / 8;
    const std::pair<const char*, int> buttonPlaces[] = {
        {"bbtStart", 0},       {"bbtStop", 0},   {"bbtFastFwd", 1},  {"bbtBackPlay", 2}, {"bbtEinzeln", 3},
        {"bbtEinzelRueck", 4}, {"bbtAnfang", 5}, {"bbtTakeover", 6}, {"bbtEject", 7}};
    for (const auto& [name, slot] : buttonPlaces) {
        auto* button = replayPanel_->findChild<QPushButton*>(name);
        const int width = slot == 7 ? records->width() - 7 * place : place;
        button->setGeometry(slot * place, 0, width, StatusRowHeight + 1);
    }
    LayoutRecordsPanel();
    UpdateBackgroundAlignment();
    area_->update();
    resizing_ = false;
}

void MainWindow::UpdateBackgroundAlignment()
{
    // The board's tiling lines up with the tiling of the maximized window, whatever the current size.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize image = renderer_.Image().size();
    const int toolbarWidth = ToolbarWidth();
    const int maxWidth = available.width();
    const int maxHeight = available.height() - menuBar()->sizeHint().height();
    const int maxLeft = (maxWidth - toolbarWidth - image.width()) / 2 +
                        (toolbarPlace_ == ToolbarPlace::Left ? toolbarWidth : 0);
    const int maxTop = std::max(0, (maxHeight - image.height()) / 2 - (StatusRowHeight + 2));
    BackgroundAlignment alignment;
    alignment.StartX = -maxLeft;
    alignment.StartY = -maxTop;
    alignment.WindowWidth = maxWidth;
    alignment.WindowHeight = maxHeight;
    if (Maximized() && area_->width() > 0) {
        // The real maximized window: the window manager's title bar and frame are not ours to guess.
        alignment.StartX = -boardPos_.x();
        alignment.StartY = -boardPos_.y();
        alignment.WindowWidth = area_->width();
        alignment.WindowHeight = area_->height();
    }
    const BackgroundAlignment& before = renderer_.Alignment();
    const bool moved = alignment.StartX != before.StartX || alignment.StartY != before.StartY ||
                       alignment.WindowWidth != before.WindowWidth ||
                       alignment.WindowHeight != before.WindowHeight;
    renderer_.SetAlignment(alignment);
    // The board image carries its own piece of the background: it must continue the window's tiling.
    if (moved)
        RedrawWholeBoard(*game_, true);
}

void MainWindow::KeepFixedSize()
{
    if (windowState() == Qt::WindowNoState && size() != FixedSize())
        resize(FixedSize());
}

void MainWindow::NoteNormalGeometry()
{
    if (windowState() == Qt::WindowNoState && isVisible() && size() == FixedSize())
        normalGeometry_ = geometry();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    NoteNormalGeometry();
    if (!resizing_)
        QTimer::singleShot(0, this, [this] { ApplyLayout(); });
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    NoteNormalGeometry();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto oldState = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    QTimer::singleShot(0, this, [this, oldState] {
        // Restored from maximized: back to the normal size and place, whatever size the layout saw meanwhile.
        if ((oldState & Qt::WindowMaximized) && windowState() == Qt::WindowNoState &&
            normalGeometry_.isValid())
            setGeometry(normalGeometry_);
        ApplyLayout();
    });
}

// Frontend

void MainWindow::DrawBoard()
{
    renderer_.UpdateBoardGeometry();
    if (game_->BoardPrepared)
        LayoutRecordsPanel();
    if (game_->BoardPrepared)
        game_->PusherFrame = screen_ == ScreenClass::Large ? 2 : 4;
    renderer_.DrawBoard();
}

void MainWindow::RefreshBoard()
{
    area_->update(QRect(boardPos_, renderer_.Image().size()));
}

void MainWindow::ShowAnimationFrame() {}

void MainWindow::UpdateBoardGeometry()
{
    renderer_.UpdateBoardGeometry();
}

void MainWindow::SetMoveCounter(const std::string& text)
{
    panels_.value("pnlZuege")->setText(QString::fromStdString(text));
    note_->hide(); // the position changed
}

void MainWindow::ShowDeadlockWarning(const std::string& text)
{
    ShowNote(QString::fromStdString(text), true);
}

void MainWindow::ShowNote(const QString& text, bool offerUndo)
{
    note_->setGeometry(panels_.value("pnlRekord")->geometry());
    if (offerUndo)
        note_->setText(text.toHtmlEscaped() + " <a href=\"undo\">" +
                       QString::fromStdString(LoadText(408)).toHtmlEscaped() + "</a>");
    else
        note_->setText(text.toHtmlEscaped());
    note_->setToolTip(text);
    note_->show();
    note_->raise();
}
void MainWindow::SetPushCounter(const std::string& text)
{
    panels_.value("pnlSchuebe")->setText(QString::fromStdString(text));
}
void MainWindow::SetLevelPanel(const std::string& text)
{
    panels_.value("pnlLevel")->setText(QString::fromStdString(text));
}
void MainWindow::SetCaption(const std::string& text)
{
    setWindowTitle(QString::fromStdString(text));
}
void MainWindow::SetCoordinates(const std::string& text)
{
    panels_.value("pnlKoord")->setText(QString::fromStdString(text));
}

void MainWindow::RefreshRecordsPanel()
{
    ShowRecordLine(*game_);
}

void MainWindow::SetRecordLine(const std::string& text)
{
    panels_.value("pnlRekord")->setText(QString::fromStdString(text));
}

void MainWindow::ShowRecordsPanel(const RecordsPanelTexts& texts)
{
    const QPalette normal = palette();
    QPalette grey = normal;
    grey.setColor(QPalette::WindowText, normal.color(QPalette::Disabled, QPalette::WindowText));
    panels_.value("pnlRekP1")->setText(QString::fromStdString(texts.NewByMoves));
    panels_.value("pnlRekP2")->setText(QString::fromStdString(texts.NewByPushes));
    panels_.value("pnlRekB1")->setText(QString::fromStdString(texts.OldByMoves));
    panels_.value("pnlRekB2")->setText(QString::fromStdString(texts.OldByPushes));
    panels_.value("pnlRekBisher")->setPalette(texts.OldGreyed ? grey : normal);
    panels_.value("pnlRekWR")->setPalette(grey);
    panels_.value("pnlRekWR1")->clear();
    panels_.value("pnlRekWR2")->clear();
    LayoutRecordsPanel();
    recordsPanel_->show();
    recordsPanel_->raise();
}

void MainWindow::HideRecordsPanel()
{
    recordsPanel_->hide();
}

void MainWindow::ShowErrorBox(const std::string& text)
{
    if (answerYesToAll_) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    QMessageBox::critical(this, AppTitle, QString::fromStdString(text));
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

void MainWindow::CommandsChanged()
{
    commands_->Sync(game_->Commands);
    // The menu bar shows the picture of the current orientation.
    static const char* pictures[] = {nullptr, "mnuMirr", "mnuKipp", "mnuTurn"};
    if (game_->Orientation >= 1 && game_->Orientation <= 3)
        commands_->Action("mnuOrientation")->setIcon(commands_->Action(pictures[game_->Orientation])->icon());
    for (auto* button : toolbar_->findChildren<QToolButton*>())
        button->setVisible(game_->Commands.Visible(button->objectName().toStdString()));
}

void MainWindow::ShowSolvedDisplay()
{
    auto* solved = solvedButtons_.value("cmdGeloest");
    solved->setText(QString::fromStdString(game_->SolvedCaption));
    solvedButtons_.value("cmdRepeat")->setText(QString::fromStdString(game_->RepeatCaption));
    solvedButtons_.value("cmdNextUnsolved")->setText(QString::fromStdString(game_->NextUnsolvedCaption));
    solvedButtons_.value("cmdCopySolution")->setText(QString::fromStdString(LoadText(841)));
    statusRow_->hide();
    for (auto* button : solvedButtons_)
        button->show();
    solved->setFocus();
    setWindowTitle(windowTitle() + " - " + panels_.value("pnlZeit")->text());
}

void MainWindow::HideSolvedDisplay()
{
    for (auto* button : solvedButtons_)
        button->hide();
    statusRow_->show();
}

int MainWindow::ShowMessageDialog(const std::string& text)
{
    if (answerYesToAll_) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return 1;
    }
    quaderon::ShowMessageDialog(*ownDlg_, texts_, text);
    return 1;
}

int MainWindow::AskDialog(const std::string& text, const std::string& yes, const std::string& no,
                          const std::string& cancel, const std::string& title)
{
    if (answerYesToAll_)
        return 1;
    return quaderon::AskDialog(*ownDlg_, text, yes, no, cancel, title);
}

std::string MainWindow::LoadText(int baseId)
{
    return texts_.LoadText(baseId);
}

void MainWindow::ProcessEvents()
{
    QCoreApplication::processEvents();
}

void MainWindow::StartStepPacing()
{
    tmrDelay_.start();
}

void MainWindow::WaitStepPacing()
{
    if (!tmrDelay_.isActive())
        return;
    QEventLoop loop;
    connect(&tmrDelay_, &QTimer::timeout, &loop, &QEventLoop::quit);
    loop.exec();
}

std::int64_t MainWindow::NowMs()
{
    return clock_.elapsed();
}

void MainWindow::SetBoardCursor(BoardCursor cursor)
{
    static const QCursor walk = LoadCursor("cursor_walk.png", 1, 1, Qt::PointingHandCursor);
    static const QCursor push = LoadCursor("cursor_push.png", 1, 1, Qt::SizeAllCursor);
    static const QCursor nodrop = LoadCursor("cursor_nodrop.png", 1, 1, Qt::ForbiddenCursor);
    switch (cursor) {
    case BoardCursor::Walk: area_->setCursor(walk); break;
    case BoardCursor::Push: area_->setCursor(push); break;
    case BoardCursor::NotPossible: area_->setCursor(nodrop); break;
    case BoardCursor::Hand: area_->setCursor(Qt::OpenHandCursor); break;
    case BoardCursor::Busy: area_->setCursor(Qt::WaitCursor); break;
    case BoardCursor::Drag: area_->setCursor(Qt::DragMoveCursor); break;
    case BoardCursor::Arrow: area_->setCursor(Qt::ArrowCursor); break;
    }
    if (cursor != BoardCursor::Busy)
        lastCursor_ = cursor;
}

void MainWindow::AnimationTick()
{
    Game& game = *game_;
    music_->AnimationTick();
    if (game.Paused)
        return;
    if (game.Commands.Checked("mnuAnim")) {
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
        panels_.value("pnlZeit")->setText(QString::fromStdString(ClockText(game)).left(10));
}

bool MainWindow::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    Game& game = *game_;
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrlOnly = mods == Qt::ControlModifier;
    const bool isArrow =
        key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    const bool editorKey =
        game.EditMode &&
        (key == Qt::Key_Space || key == Qt::Key_Z || key == Qt::Key_W || key == Qt::Key_K ||
         key == Qt::Key_S || key == Qt::Key_Home || key == Qt::Key_Backspace) &&
        (mods & ~(Qt::ShiftModifier | Qt::ControlModifier)) == 0;
    const bool inTable =
        editorKey || (game.ReplayMode && key == Qt::Key_Escape) || isArrow || key == Qt::Key_PageUp ||
        key == Qt::Key_PageDown || key == Qt::Key_Delete ||
        (key == Qt::Key_Insert && mods == Qt::ShiftModifier) ||
        ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (mods & Qt::ControlModifier)) ||
        (ctrlOnly && (key == Qt::Key_N || key == Qt::Key_V || key == Qt::Key_B || key == Qt::Key_A)) ||
        (key == Qt::Key_Space && (mods & Qt::ControlModifier)) || key == Qt::Key_F1 || key == Qt::Key_Shift ||
        key == Qt::Key_Control || key == Qt::Key_F2 || (key == Qt::Key_Home && settings_.Hidden.Overview);
    if (game.SolvedState && !game.EditMode && !game.ReplayMode &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || (ctrlOnly && key == Qt::Key_N))) {
        // The solved display: Return presses the focused solved button (the way on unless the player
        // moved the focus), and Ctrl+N, the next-level key, takes the way on.
        QPushButton* button = solvedButtons_.value("cmdGeloest");
        if (key != Qt::Key_N)
            for (QPushButton* b : solvedButtons_)
                if (focusWidget() == b)
                    button = b;
        TfrmSplash::CloseAll();
        button->click();
        return true;
    }
    TfrmSplash::CloseAll();
    if (!inTable) {
        // Any other key still counts as the player's: it ends a pause and restarts the music's idle time,
        // then goes on to its menu shortcut or control. Any key ends a move import, Escape included.
        game.ImportInterrupted = 1;
        KeyDownPrelude(game, false);
        return false;
    }
    if (game.ReplayMode) {
        // Replay: only single steps and leaving; the timer's steps do not come through here.
        if (key == Qt::Key_PageDown)
            replay_->SingleStep();
        else if (key == Qt::Key_Delete)
            replay_->SingleStepBack();
        else if (key == Qt::Key_Escape)
            replay_->Exit(ReplayExit::Eject);
        else if (key == Qt::Key_F1)
            ShowHelp(120);
        return true;
    }
    if (!KeyDownPrelude(game, key == Qt::Key_F2))
        return true;
    if (game.EditMode) {
        static const std::map<int, EditorKey> editorKeys = {{Qt::Key_Left, EditorKey::Left},
                                                            {Qt::Key_Up, EditorKey::Up},
                                                            {Qt::Key_Right, EditorKey::Right},
                                                            {Qt::Key_Down, EditorKey::Down},
                                                            {Qt::Key_Space, EditorKey::Space},
                                                            {Qt::Key_Z, EditorKey::Z},
                                                            {Qt::Key_W, EditorKey::W},
                                                            {Qt::Key_K, EditorKey::K},
                                                            {Qt::Key_S, EditorKey::S},
                                                            {Qt::Key_PageUp, EditorKey::PageUp},
                                                            {Qt::Key_PageDown, EditorKey::PageDown},
                                                            {Qt::Key_Home, EditorKey::Home},
                                                            {Qt::Key_Backspace, EditorKey::Backspace},
                                                            {Qt::Key_Delete, EditorKey::Delete}};
        if (key == Qt::Key_F1)
            ShowHelp(130);
        else if (auto it = editorKeys.find(key); it != editorKeys.end())
            EditorKeyDown(game, it->second, (mods & Qt::ShiftModifier) != 0,
                          (mods & Qt::ControlModifier) != 0);
        CommandsChanged();
        return true;
    }

    game.ImportInterrupted = 1;
    game.SelectedBox.Active = 0;
    if (!game.ReplayMode && key != Qt::Key_F2)
        NoteUserActivity(game);

    switch (key) {
    case Qt::Key_Left: Step(game, 'l'); break;
    case Qt::Key_Up: Step(game, 'u'); break;
    case Qt::Key_Right: Step(game, 'r'); break;
    case Qt::Key_Down: Step(game, 'd'); break;
    case Qt::Key_PageUp: UndoSeveral(game); break;
    case Qt::Key_F1: ShowHelp(0); break;
    case Qt::Key_Space:
        if (mods == Qt::ControlModifier)
            ChangeBackground(1);
        else if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
            ChangeBackground(2);
        else if (mods == (Qt::ControlModifier | Qt::AltModifier))
            ChangeBackground(4);
        break;
    case Qt::Key_Insert:
        if (!game.ReplayMode)
            ImportFromClipboard(game, QApplication::clipboard()->text().toStdString());
        break;
    case Qt::Key_PageDown: RedoSeveral(game); break;
    case Qt::Key_Delete:
        if (mods == Qt::ShiftModifier)
            RedoStep(game);
        else
            UndoCommand(game, false);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
            SetBookmark(game);
        else if (ctrlOnly)
            JumpToPreviousBookmark(game);
        break;
    case Qt::Key_N: NextLevel(game); break;
    case Qt::Key_V: PreviousLevel(game); break;
    case Qt::Key_B: RestartLevel(game); break;
    case Qt::Key_Home:
        if (std::string error; !AppendOverviewLine(game, folder_, error))
            ShowErrorBox(error);
        else
            NextLevel(game);
        break;
    case Qt::Key_A:
        SetToolbarPlace(toolbarPlace_ == ToolbarPlace::Left    ? ToolbarPlace::Right
                        : toolbarPlace_ == ToolbarPlace::Right ? ToolbarPlace::None
                                                               : ToolbarPlace::Left);
        break;
    case Qt::Key_Shift:
        if (!game.CtrlHeld) {
            game.ShiftHeld = 1;
            SetBoardCursor(BoardCursor::NotPossible);
            game.CursorShowing = BoardCursor::NotPossible;
        }
        break;
    case Qt::Key_Control:
        if (!game.ShiftHeld) {
            game.CtrlHeld = 1;
            if (game.CursorShowing == BoardCursor::Push) {
                SetBoardCursor(BoardCursor::Walk);
                game.CursorShowing = BoardCursor::Walk;
            }
        }
        break;
    case Qt::Key_F2:
        // While paused the board shows only the background and the clock stands still.
        if (game.Paused) {
            LeavePause(game);
        } else {
            EnterPause(game);
            renderer_.TileBoardBackground();
        }
        music_->Music().FollowPause(game.Paused != 0);
        break;
    default: break;
    }
    if (!game.ForceAnimOff && !tmrAnim_.isActive())
        tmrAnim_.start();
    CommandsChanged();
    return true;
}

void MainWindow::FormKeyUp(int key)
{
    Game& game = *game_;
    if (game.EditMode)
        return;
    if (key == Qt::Key_Shift || key == Qt::Key_Control) {
        game.ShiftHeld = 0;
        game.CtrlHeld = 0;
        SetBoardCursor(lastCursor_);
    }
    const QPoint point = area_->mapFromGlobal(QCursor::pos());
    int col = 0, row = 0;
    if (area_->SquareAt(point, col, row))
        BoardMouseMove(game, col, row);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress && game_->ReplayMode) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QString name = watched->objectName();
        if (name == "pnlZeit" && mouse->button() == Qt::LeftButton) {
            replay_->SwitchCategory();
            return true;
        }
        if (mouse->button() == Qt::RightButton) {
            if (name == "bbtStart") {
                const int removed = replay_->RemoveWalkingLoops();
                setWindowTitle(windowTitle() + " - " + QString::number(removed));
                return true;
            }
            if (name == "bbtFastFwd") {
                SetClipboardText(CopyRecordsText(*game_));
                return true;
            }
            if (name == "bbtBackPlay") {
                SetClipboardText(CopyRecordsHtml(*game_));
                return true;
            }
        }
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyRelease) {
        if (!key->isAutoRepeat())
            FormKeyUp(key->key());
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        // Keys of the play table reach the key handler, not the menu shortcut: each runs once.
        const int k = key->key();
        const auto mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const bool table = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down ||
                           k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Delete ||
                           k == Qt::Key_Tab || k == Qt::Key_Backtab ||
                           (mods == Qt::ControlModifier &&
                            (k == Qt::Key_N || k == Qt::Key_V || k == Qt::Key_B || k == Qt::Key_A));
        const bool editorKey =
            game_->EditMode && (k == Qt::Key_Space || k == Qt::Key_Z || k == Qt::Key_W || k == Qt::Key_K ||
                                k == Qt::Key_S || k == Qt::Key_Home || k == Qt::Key_Backspace);
        if (table || editorKey) {
            event->accept();
            return true;
        }
        return false;
    }
    // Key press: the window sees it before its controls.
    if (FormKeyDown(key->key(), key->modifiers()))
        return true;
    // A menu shortcut that reached us as a key press (the window is not the active one, so the shortcut
    // map passed it on): run the command here, once.
    const QKeySequence pressed(key->keyCombination());
    for (QAction* action : commands_->Actions())
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
            if (action->isEnabled())
                action->trigger();
            return true;
        }
    return false;
}

} // namespace quaderon
