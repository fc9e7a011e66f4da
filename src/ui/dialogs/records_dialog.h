// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace quaderon {

class Game;
class RecordsModel;

// The records dialog: all 80 built-in levels with their best solutions, a level to go to, and the export
// of a stored solution. Created on first use and kept; Prepare runs before every showing.
class TfrmRekorde : public QDialog {
public:
    TfrmRekorde(Game& game, std::filesystem::path programFolder, QWidget* parent = nullptr);

    // Texts by tag, the player's name in the column title, the list built, `position` selected.
    void Prepare(const std::string& playerName, int position);
    int Position() const;
    void SetPosition(int level);
    // The level shown in the list's top row less one.
    int FirstShown() const;

    // One row per level: label, best by moves (moves, pushes), best by pushes (moves, pushes). The list
    // shows 15 rows at a time; a new position scrolls it so the chosen row is the eighth where it can be.
    QTableView* lvwRecords;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Panel8;
    QLabel* lblRecordsPage; // opens the records page
    QPushButton* btnOK;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* btnCopySolution; // the best solution by moves as text for the clipboard

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // keepFirstShown: a click selects a row without scrolling; keepExportName: Panel8 keeps the file name.
    void Refresh(bool keepFirstShown = false, bool keepExportName = false);
    void Export(bool byPushes);
    void CopySolution();
    void PositionChanged();
    void ScrollToFirstShown();

    Game& game_;
    std::filesystem::path programFolder_;
    RecordsModel* model_;
    std::vector<std::string> lines_;
    int firstShown_ = 0;
    bool mousePicking_ = false; // a click selects without scrolling
};

// Shows the dialog modally at the current built-in level; returns the chosen level, 0 when cancelled.
int RunRecordsDialog(TfrmRekorde& dialog, Game& game, const std::string& playerName);

} // namespace quaderon
