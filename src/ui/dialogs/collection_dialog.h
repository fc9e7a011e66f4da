// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "levels/history.h"
#include "records/collection_list.h"
#include "records/level_browser.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableView;

namespace quaderon {

class CollectionLevelModel;

// "Select level from collection": a scroll bar from 1 to the number of levels of the text, with the
// chosen level's title and whether the player has solved it; beside it how many levels are solved and a
// search field, under it the list of every level (number, title, size, solved mark, bests) and the picture
// of the chosen one. The scroll bar, the list and the search field all move the same choice; Return or a
// double click opens it. Created on first use and kept.
class TfrmColgoto : public QDialog {
public:
    explicit TfrmColgoto(QWidget* parent = nullptr);

    struct Request {
        int LevelCount = 0;
        int Position = 0;
        std::vector<std::string> Titles; // level n at n - 1; may be shorter than LevelCount
        std::function<bool(int)> Solved; // asked for the shown level only
        // The list: level n at n - 1, with the solved marks (empty: the list stays empty).
        std::vector<CollectionListRow> Rows;
        int SolvedCount = 0;
        std::function<LevelBests(int)> Bests; // asked for the rows the list shows, once each
        // The text, for the picture of the chosen level; it outlives the showing (the game holds it).
        const std::vector<std::string>* Lines = nullptr;
    };
    // Texts, range and labels for a showing.
    void Prepare(Request request, const std::function<std::string(int)>& loadText);
    // Shows the dialog modally: the chosen level, 0 when cancelled.
    int Run(Request request, const std::function<std::string(int)>& loadText);

    QFrame* Bevel1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QScrollBar* ScrollBar1;
    QLabel* lblLevelTitle;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QLabel* lblSolvedCount;
    QLabel* lblFind;
    QLineEdit* edtFind;
    QTableView* lvwLevels;
    QLabel* imgPreview;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PositionChanged(int position);
    void FindTyped(const QString& text);

    Request request_;
    std::string solvedWord_;
    CollectionLevelModel* model_;
    QImage strip_;
};

} // namespace quaderon
