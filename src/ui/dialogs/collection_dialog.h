// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

namespace quaderon {

// "Select level from collection": a scroll bar from 1 to the number of levels of the text, with the
// chosen level's title and whether the player has solved it. Created on first use and kept.
class TfrmColgoto : public QDialog {
public:
    explicit TfrmColgoto(QWidget* parent = nullptr);

    struct Request {
        int LevelCount = 0;
        int Position = 0;
        std::vector<std::string> Titles; // level n at n - 1; may be shorter than LevelCount
        std::function<bool(int)> Solved; // asked for the shown level only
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

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PositionChanged(int position);

    Request request_;
    std::string solvedWord_;
};

} // namespace quaderon
