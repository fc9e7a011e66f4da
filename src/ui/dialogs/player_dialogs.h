// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace quaderon {

class Game;

using TextLoader = std::function<std::string(int)>;

// The notice of the first start: what a player name does to the history folders.
std::string FirstStartNotice(const TextLoader& loadText);

// Why the player dialog shows: the command, the very first start of a fresh install (nothing to reset yet),
// or the first start over a program folder whose history predates player names (the notice tells what to
// move).
enum class PlayerDialogMode { Change, FirstStart, FirstStartAfterUpdate };

// The player choice: a list of known names with an edit field that takes letters and digits only. Created on
// first use and kept; names typed later join the list.
class TfrmSelPlayer : public QDialog {
public:
    explicit TfrmSelPlayer(const std::vector<std::string>& players, QWidget* parent = nullptr);

    // Texts by tag, the current name in the edit field; at a first start no reset warning, and the notice in
    // the tall form only after an update.
    void Prepare(const std::string& current, PlayerDialogMode mode, const TextLoader& loadText);
    std::string TypedName() const;
    std::vector<std::string> Names() const;

    QComboBox* cmbSelPlayer;
    QLabel* Label1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPlainTextEdit* Memo1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void accept() override;
};

// Shows the player dialog modally; the chosen name, or nothing when it was cancelled.
std::optional<std::string> RunPlayerDialog(TfrmSelPlayer& dialog, const std::string& current,
                                           PlayerDialogMode mode, const TextLoader& loadText);

// Every player's bests for the current level side by side: a list of one row per player with the columns
// name, best by moves and best by pushes.
class TfrmPlayerScores : public QDialog {
public:
    explicit TfrmPlayerScores(QWidget* parent = nullptr);

    // The lines of the comparison: its heading, then one line per player (the name in 32 columns, then the
    // scores, or the name alone).
    void Prepare(const std::vector<std::string>& lines, const std::string& caption,
                 const TextLoader& loadText);

    QTreeWidget* memPlayerScores;
    QPushButton* Button1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// "Compare highscores": fills the dialog for the current level and shows it modally.
void RunPlayerScoresDialog(TfrmPlayerScores& dialog, Game& game, const std::filesystem::path& programFolder);

} // namespace quaderon
