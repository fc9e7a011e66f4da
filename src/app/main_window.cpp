#include "app/main_window.h"

#include "core/move_engine.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "view/board_view.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStatusBar>

#include <map>

namespace quaderon {

MainWindow::MainWindow()
{
    clock_.start();
    game_ = std::make_unique<Game>(*this);
    setWindowTitle(AppTitle);

    board_ = new BoardView(*game_, this);
    setCentralWidget(board_);
    movesPanel_ = new QLabel(this);
    pushesPanel_ = new QLabel(this);
    levelPanel_ = new QLabel(this);
    for (QLabel* panel : {levelPanel_, movesPanel_, pushesPanel_}) {
        panel->setMinimumWidth(110);
        statusBar()->addWidget(panel);
    }

    tmrDelay_.setSingleShot(true);
    tmrDelay_.setInterval(36);

    BuildBuiltInLevelIndex(*game_);
    game_->LevelNumber = 1;
    StartBuiltInLevel(*game_, 1);
}

MainWindow::~MainWindow() = default;

void MainWindow::SquareChanged(int, int) { board_->update(); }
void MainWindow::DrawSquare(int col, int row) { SquareChanged(col, row); }
void MainWindow::DrawBox(int col, int row) { SquareChanged(col, row); }
void MainWindow::DrawPusher(int col, int row) { SquareChanged(col, row); }
void MainWindow::DrawBoxTag(int col, int row) { SquareChanged(col, row); }
void MainWindow::DrawGoalTag(int col, int row) { SquareChanged(col, row); }
void MainWindow::DrawSelectionMarker() { board_->update(); }
void MainWindow::EraseSelectionMarker() { board_->update(); }
void MainWindow::DrawBoard() { board_->update(); }
void MainWindow::RefreshBoard() { board_->update(); }
void MainWindow::UpdateBoardGeometry() { board_->updateGeometry(); }

void MainWindow::SetMoveCounter(const std::string& text) { movesPanel_->setText(QString::fromStdString(text)); }
void MainWindow::SetPushCounter(const std::string& text) { pushesPanel_->setText(QString::fromStdString(text)); }
void MainWindow::SetLevelPanel(const std::string& text) { levelPanel_->setText(QString::fromStdString(text)); }
void MainWindow::SetCaption(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

void MainWindow::ShowSolvedDisplay()
{
    statusBar()->showMessage(tr("Solved!"));
}

int MainWindow::ShowMessageDialog(const std::string& text)
{
    QMessageBox::information(this, AppTitle, QString::fromStdString(text));
    return 1;
}

int MainWindow::AskDialog(const std::string& text, const std::string&, const std::string&, const std::string&,
                          const std::string& title)
{
    auto answer = QMessageBox::question(this, QString::fromStdString(title), QString::fromStdString(text));
    return answer == QMessageBox::Yes ? 1 : 7;
}

std::string MainWindow::LoadText(int baseId)
{
    // English texts the play screen needs until the string table is in place.
    static const std::map<int, std::string> texts = {
        {901, "Author"}, {902, "move"}, {903, "moves"}, {904, "push"}, {905, "pushes"},
        {931, "Game over - \nonly"}, {932, "moves and\n"}, {933, "pushes allowed."}, {937, "Limit"},
        {939, "Level"}, {978, "Jump to previous bookmark"}, {979, "Set bookmark"},
    };
    auto it = texts.find(baseId);
    return it == texts.end() ? std::string() : it->second;
}

void MainWindow::ProcessEvents() { QCoreApplication::processEvents(); }

void MainWindow::StartStepPacing() { tmrDelay_.start(); }

void MainWindow::WaitStepPacing()
{
    if (!tmrDelay_.isActive())
        return;
    QEventLoop loop;
    connect(&tmrDelay_, &QTimer::timeout, &loop, &QEventLoop::quit);
    loop.exec();
}

std::int64_t MainWindow::NowMs() { return clock_.elapsed(); }

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    Game& game = *game_;
    switch (event->key()) {
    case Qt::Key_Left: Step(game, 'l'); break;
    case Qt::Key_Up: Step(game, 'u'); break;
    case Qt::Key_Right: Step(game, 'r'); break;
    case Qt::Key_Down: Step(game, 'd'); break;
    case Qt::Key_Backspace: UndoCommand(game, false); break;
    case Qt::Key_Insert: RedoStep(game); break;
    case Qt::Key_PageUp: UndoSeveral(game); break;
    case Qt::Key_PageDown: RedoSeveral(game); break;
    default: QMainWindow::keyPressEvent(event); return;
    }
}

} // namespace quaderon
