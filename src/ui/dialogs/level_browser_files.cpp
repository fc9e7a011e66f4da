// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The level browser's folder, its list of files and what it shows of the chosen one: picture, text and
// history.
#include "ui/dialogs/level_browser_dialog.h"

#include "core/text_util.h"
#include "levels/level_files.h"
#include "ui/dialogs/level_browser_paths.h"
#include "ui/texts/file_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeView>

#include <filesystem>
#include <system_error>

namespace quaderon {

namespace fs = std::filesystem;
using namespace browser;

void TfrmDlg::SetFolder(const std::string& folder)
{
    const QString path = QDir::cleanPath(FromPath(folder));
    // The place that holds the folder most closely, then the folder in the tree.
    const QStringList places = Places();
    int placeIndex = static_cast<int>(places.size()) - 1;
    for (int i = 0; i < places.size(); ++i)
        if (Under(path, places[i]) && places[i].size() > places[placeIndex].size())
            placeIndex = i;
    filling_ = true;
    dlgDrvbox->clear();
    for (const QString& place : places)
        dlgDrvbox->addItem(place == QDir::homePath() ? "~" : place, place);
    dlgDrvbox->setCurrentIndex(placeIndex);
    const QString root = places[placeIndex];
    folders_->setRootPath(root);
    dlgDirbox->setRootIndex(folders_->index(root));
    const QModelIndex index = folders_->index(path);
    if (index.isValid()) {
        for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
            dlgDirbox->expand(above);
        dlgDirbox->setCurrentIndex(index);
        ShowCurrentFolder();
    }
    filling_ = false;
    folder_ = ToPath(path);
    FolderChanged(false);
}

void TfrmDlg::ShowCurrentFolder()
{
    dlgDirbox->scrollTo(dlgDirbox->currentIndex(), QAbstractItemView::PositionAtCenter);
    dlgDirbox->horizontalScrollBar()->setValue(0); // names begin at the left edge
}

ScanKind TfrmDlg::Kind() const
{
    if (rbtAll->isChecked())
        return ScanKind::AllFiles;
    // A file to open may be of any kind the game opens; one to save is a level file.
    return state_.Mode == BrowserMode::Load ? ScanKind::OpenableFiles : ScanKind::LevelFiles;
}

std::vector<std::string> TfrmDlg::ListedNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < ListBox1->count(); ++i)
        names.push_back(ListBox1->item(i)->data(Qt::UserRole).toByteArray().toStdString());
    return names;
}

std::string TfrmDlg::SelectedName() const
{
    const QListWidgetItem* item = ListBox1->currentItem();
    return item ? item->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

void TfrmDlg::FolderChanged(bool force)
{
    if (state_.Mode == BrowserMode::Info || (!force && folder_ == state_.LastFolderSeen))
        return;
    state_.LastFolderSeen = folder_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BrowserListing listing = ListLevelFolder(folder_, ToPath(dlgFilename->text()), Kind(), solFolder_);
    state_.BrowserSolFolder = listing.Files.HistoryFolder;
    filling_ = true;
    ListBox1->clear();
    for (std::size_t i = 0; i < listing.Files.LevelFileList.size(); ++i) {
        const std::string& name = listing.Files.LevelFileList[i];
        auto* item = new QListWidgetItem(FromPath(name), ListBox1);
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
        if (listing.Solved[i]) {
            item->setIcon(solvedIcon_);
            item->setToolTip(TextFromBytes(Text(949)));
            // The mark is a picture: a screen reader says it in words.
            item->setData(Qt::AccessibleTextRole, FromPath(name) + ", " + TextFromBytes(Text(949)));
        } else {
            item->setIcon(noMark_); // names stay in one column
        }
    }
    filling_ = false;
    Label2->setText(Kind() != ScanKind::AllFiles ? TextFromBytes(SolvedCountText(listing.Files, Text(949)))
                                                 : QString());
    QApplication::restoreOverrideCursor();
    if (!listing.Error.empty()) {
        StatusBar1->setText(FromPath(listing.Error));
        Label2->setText(TextFromBytes(listing.Error));
    }
    if (state_.Mode != BrowserMode::Load) {
        SelectName(dlgFilename->text(), false);
        return;
    }
    if (ListBox1->count() > 0) {
        // The file named in the name field, else the first one.
        const int position = listing.Files.LevelFilePosition;
        ListBox1->setCurrentRow(position < ListBox1->count() ? position : 0);
    } else {
        dlgFilename->clear();
        ClearPreview();
        if (listing.Error.empty())
            StatusBar1->setText(FromPath(folder_));
    }
}

void TfrmDlg::FilterChanged()
{
    const QString typed = dlgFilename->text();
    FolderChanged(true);
    dlgFilename->setText(typed);
    SelectName(typed, true);
}

void TfrmDlg::SelectName(const QString& name, bool click)
{
    QListWidgetItem* found = nullptr;
    for (int i = 0; i < ListBox1->count() && !found; ++i)
        if (ListBox1->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
            found = ListBox1->item(i);
    filling_ = !click;
    if (found)
        ListBox1->setCurrentItem(found);
    else if (click && ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    filling_ = false;
    if (found)
        ListBox1->scrollToItem(found);
}

void TfrmDlg::ItemChosen(QListWidgetItem* item)
{
    if (!item)
        return;
    if (state_.Mode == BrowserMode::Save) {
        setWindowTitle(TextFromBytes(Text(943)));
        return;
    }
    dlgFilename->setText(item->text());
    ShowSelection();
}

void TfrmDlg::ClearPreview()
{
    imgPrv->clear();
    imgPrv->setVisible(false);
    memLevel->clear();
    preview_ = {};
    LevelInfoTexts none;
    none.BestDate = none.FirstDate = Text(950);
    none.BestByMoves = none.BestByPushes = none.FirstScore = none.TimeNeeded = "---";
    ShowHistory(none);
}

void TfrmDlg::ShowSelection()
{
    const std::string name = SelectedName();
    state_.SelectedPath = JoinFolder(folder_, name);
    StatusBar1->setText(FromPath(state_.SelectedPath));
    std::error_code ec;
    if (!fs::exists(state_.SelectedPath, ec)) {
        // Gone since the folder was listed.
        ClearPreview();
        memLevel->setPlainText(TextFromBytes(
            name + ": " + std::make_error_code(std::errc::no_such_file_or_directory).message()));
        return;
    }
    setWindowTitle(TextFromBytes(Text(945)) + ": " + FromPath(state_.SelectedPath));
    if (!ckbPreview->isChecked())
        return;
    if (!HasPreview(name)) {
        ClearPreview();
        return;
    }
    std::vector<std::string> lines;
    std::string error;
    if (!ReadPreviewLines(state_.SelectedPath, lines, error)) {
        ClearPreview();
        memLevel->setPlainText(TextFromBytes(error));
        services_.ErrorBox(error);
        return;
    }
    const fs::path historyFile = BrowserHistoryFile(state_.BrowserSolFolder, name);
    state_.PreviewWallTile =
        fs::is_regular_file(historyFile, ec) ? PreviewTile::SolvedWall : PreviewTile::Wall;
    ShowPicture(BuildPreview(lines, name, state_.PreviewWallTile));
    memLevel->setPlainText(Joined(preview_.TextLines));
    LevelInfoTexts info;
    FillHistoryPanel(info, historyFile, Text(950));
    // A collection: how many of its levels are solved, and the history of the level it opens at.
    if (IsCollectionFileName(name)) {
        const CollectionProgress progress =
            CollectionProgressOf(state_.SelectedPath, state_.BrowserSolFolder, services_.ProgramFolder);
        if (progress.Levels > 0) {
            FillHistoryPanel(info, progress.OpensHistory, Text(950));
            info.BestDate = std::to_string(progress.Solved) + " " + Text(989) + " " +
                            std::to_string(progress.Levels) + " " + Text(949) + " - " + Text(988) + " " +
                            std::to_string(progress.Opens);
        }
    }
    ShowHistory(info);
}

void TfrmDlg::ShowPicture(const LevelPreview& preview)
{
    preview_ = preview;
    imgPrv->setPixmap(QPixmap::fromImage(DrawPreview(preview_, strip_)));
    imgPrv->setVisible(true);
}

void TfrmDlg::ShowHistory(const LevelInfoTexts& info)
{
    lblPlayerName->setText(TextFromBytes(playerName_));
    lblDate2is->setText(TextFromBytes(info.BestDate));
    lblScore2m->setText(TextFromBytes(info.BestByMoves));
    lblScore2p->setText(TextFromBytes(info.BestByPushes));
    lblDate1is->setText(TextFromBytes(info.FirstDate));
    lblScore1m->setText(TextFromBytes(info.FirstScore));
    lblTimeNeeded->setText(TextFromBytes(info.TimeNeeded));
}

void TfrmDlg::PreviewToggled()
{
    const bool on = ckbPreview->isChecked();
    imgPrv->setVisible(on);
    Panel3->setVisible(on);
    Panel2->setVisible(on);
    if (on && ListBox1->currentItem())
        ShowSelection();
}

} // namespace quaderon
