// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/frontend.h"
#include "records/level_browser.h"
#include "records/level_info.h"

#include <QDialog>
#include <QIcon>
#include <QImage>

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class QTreeView;

namespace quaderon {

// What the browser needs from the program around it.
struct BrowserServices {
    std::function<std::string(int)> LoadText;
    // A yes/no question with the title "Confirm:"; 1 is yes.
    std::function<int(const std::string&)> Confirm;
    std::function<void(const std::string&)> ErrorBox;
    std::function<void(int)> Help; // help context
    std::string ProgramFolder;     // where the collections remember the level they were left at
};

// The tile strip of the level picture: eight 9 x 7 tiles stacked, tile k at y = 7k.
QImage PreviewTileStrip();
// A level picture drawn from the strip.
QImage DrawPreview(const LevelPreview& preview, const QImage& strip);

// The level file browser: load a level file with its picture, text and history; name the file a level is
// saved to; show the current level's description. Created on first use and kept.
class TfrmDlg : public QDialog {
public:
    TfrmDlg(LevelBrowserState& state, std::string& favouriteFolder, BrowserServices services,
            QWidget* parent = nullptr);

    // Load mode: the chosen file's full name, empty when cancelled. solFolder is the player's history
    // folder ("sol_name/").
    std::string RunLoad(const std::string& playerName, const std::string& solFolder);
    // Save mode: the request's folder, name and fields are shown and, on Save, written back.
    bool RunSave(LevelSaveRequest& request, const std::string& playerName, const std::string& solFolder);
    // Level info: the current level's description, the player's history for it and the solution its file
    // carries. True when the player asked to watch that solution.
    bool RunInfo(const LevelInfoTexts& info);
    bool FileSolutionChosen() const { return fileSolutionChosen_; }

    // The same without showing the dialog (exec() follows); for the three Run functions and for tests.
    void PrepareLoad(const std::string& playerName, const std::string& solFolder);
    void PrepareSave(const LevelSaveRequest& request, const std::string& playerName,
                     const std::string& solFolder);
    void PrepareInfo(const LevelInfoTexts& info);

    // The folder the tree shows; a change lists it (as a click in the tree does).
    void SetFolder(const std::string& folder);
    std::string Folder() const { return folder_; }
    // The list's items as found on disk.
    std::vector<std::string> ListedNames() const;
    // The file chosen in load mode, and the fields of save mode.
    std::string ChosenPath() const { return chosenPath_; }
    void TakeSaveFields(LevelSaveRequest& request) const;
    const LevelPreview& Preview() const { return preview_; }
    PreviewTile WallTile() const { return state_.PreviewWallTile; }

    QComboBox* dlgDrvbox;
    QTreeView* dlgDirbox;
    QListWidget* ListBox1;
    QRadioButton* rbtSingle;
    QRadioButton* rbtAll;
    QRadioButton* rbtColl;
    QLabel* Label2;
    QLabel* lblFileName;
    QLineEdit* dlgFilename;
    QCheckBox* ckbPreview;
    QLabel* imgPrv;
    QLabel* imgPrvVorlage;
    QFrame* Panel2;
    QFrame* Panel3;
    QFrame* Panel4;
    QLabel* lblPlayer;
    QLabel* lblPlayerName;
    QLabel* lblDateNow;
    QLabel* lblDate2is;
    QLabel* lblScore2m;
    QLabel* lblScore2p;
    QLabel* lblDate1;
    QLabel* lblDate1is;
    QLabel* lblScore1m;
    QLabel* lblTime1;
    QLabel* lblTimeNeeded;
    QFrame* pnlFileSolution; // level info: "Solution in the file", to watch or copy
    QLabel* lblFileSolution;
    QLabel* lblFileSolutionCounts; // or why it cannot be replayed
    QPushButton* btnReplayFileSolution;
    QPushButton* btnCopyFileSolution;
    QLabel* lblTitle;
    QLabel* lblAuthor;
    QLabel* lblLimit;
    QLabel* lblComment;
    QLineEdit* edtTitle;
    QLineEdit* edtAuthor;
    QLineEdit* edtLimit;
    QPlainTextEdit* memComments;
    QPlainTextEdit* memLevel;
    QToolButton* SpeedButtons[7];
    QPushButton* btnSaveLoad;
    QPushButton* btnCancelSave;
    QLabel* StatusBar1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void done(int result) override;

private:
    void Open(BrowserMode mode);
    void FolderChanged(bool force);
    void ShowCurrentFolder();
    void FilterChanged();
    void ItemChosen(QListWidgetItem* item);
    void ShowSelection();
    void ClearPreview();
    void ShowHistory(const LevelInfoTexts& info);
    void ShowPicture(const LevelPreview& preview);
    void SaveLoadClicked();
    bool CheckSave();
    void ColourClicked(int index);
    void PreviewToggled();
    void SelectName(const QString& name, bool click);
    ScanKind Kind() const;
    std::string Text(int id) const { return services_.LoadText(id); }
    std::string SelectedName() const;

    LevelBrowserState& state_;
    std::string& favouriteFolder_;
    BrowserServices services_;
    QFileSystemModel* folders_;
    QStackedWidget* fieldStack_;
    QFrame* picturePane_;
    QFrame* browsePane_;
    QImage strip_;
    QIcon solvedIcon_;
    QIcon noMark_;
    std::string folder_;
    std::string playerName_;
    std::string solFolder_;
    std::string chosenPath_;
    LevelPreview preview_{};
    bool fieldsEditable_ = false;
    bool filling_ = false; // the list is being rebuilt: no selection handling
    std::string fileSolutionSteps_;
    bool fileSolutionChosen_ = false;
};

} // namespace quaderon
