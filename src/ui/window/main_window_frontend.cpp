// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as the game's Frontend: counters, captions, messages, pacing, file questions.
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
#include "levels/level_writer.h"
#include "levels/navigation.h"
#include "levels/scores.h"
#include "records/collection_list.h"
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
#include <QFileDialog>
#include <QMessageBox>
#include <QToolButton>

#include <cstdio>
#include <map>

namespace quaderon {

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

void MainWindow::PlayWaveResource(const std::string& name)
{
    sound_->PlayWaveResource(name);
}

void MainWindow::StopRecordSound()
{
    sound_->StopRecordSound();
}

void MainWindow::NoteActivity()
{
    // Every step passes here: the clock is read only when the music wants it.
    if (music_ && music_->FollowsActivity())
        music_->NoteActivity(NowMs());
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
    CollectionList list = ListCollectionLevels(*game_, folder_);
    request.Titles.reserve(list.Rows.size());
    for (const CollectionListRow& row : list.Rows)
        request.Titles.push_back(row.Level.Title);
    request.Rows = std::move(list.Rows);
    request.SolvedCount = list.SolvedCount;
    request.Lines = &game_->FileLines;
    // Each level of a collection file keeps its own history; clipboard text keeps none.
    if (!game_->ClipboardLevel && !game_->CurrentLevelFile.empty()) {
        const Game& game = *game_;
        const std::filesystem::path programFolder = folder_;
        const std::string levelFile = game_->CurrentLevelFile;
        request.Solved = [&game, programFolder, levelFile](int level) {
            return StoredLevelBests(game, programFolder, levelFile, level).Solved;
        };
        request.Bests = [&game, programFolder, levelFile](int level) {
            return StoredLevelBests(game, programFolder, levelFile, level);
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

void MainWindow::SetClipboardText(const std::string& text)
{
    QApplication::clipboard()->setText(QString::fromStdString(text));
}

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
    area_->update(ToWindow(renderer_.Image().rect()));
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
    NoteBoardChange();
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
    NoteBoardChange();
}

void MainWindow::SetLevelPanel(const std::string& text)
{
    panels_.value("pnlLevel")->setText(QString::fromStdString(text));
    NoteBoardChange();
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
    recordLine_ = text;
    panels_.value("pnlRekord")->setText(QString::fromStdString(text));
}

void MainWindow::ShowErrorBox(const std::string& text)
{
    if (answerYesToAll_) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    QMessageBox::critical(this, AppTitle, QString::fromStdString(text));
}

void MainWindow::CommandsChanged()
{
    commands_->Sync(*game_);
    // The menu bar shows the picture of the current orientation.
    static const Control pictures[] = {Control::None, Control::mnuMirr, Control::mnuKipp, Control::mnuTurn};
    if (game_->Orientation >= 1 && game_->Orientation <= 3)
        commands_->Action(Control::mnuOrientation)
            ->setIcon(commands_->Action(pictures[game_->Orientation])->icon());
    for (auto* button : toolbar_->findChildren<QToolButton*>())
        button->setVisible(
            game_->Commands.Visible(static_cast<Control>(button->property("Control").toInt())));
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

bool MainWindow::StartStepPacing()
{
    tmrDelay_.start();
    return true;
}

void MainWindow::StepPacingEnded()
{
    // A dialog on top holds a walk, an import or the solved test where it is until the dialog closes.
    const bool waiting = game_->SolveCheckPending || !game_->Runs.empty();
    if (waiting && QApplication::activeModalWidget()) {
        tmrDelay_.start();
        return;
    }
    EndStepPacing(*game_);
}

std::int64_t MainWindow::NowMs()
{
    return clock_.elapsed();
}

} // namespace quaderon
