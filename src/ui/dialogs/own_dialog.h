// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace quaderon {

class Texts;

// The program's own message dialog: a centred text and up to three buttons, sized to the text, with titles
// and captions in the interface language. Created once and reused for every message.
class TfrmOwnDlg : public QDialog {
    Q_OBJECT
public:
    // The width of every button, unless a caption needs more: then all are as wide as the widest needs.
    static constexpr int ButtonWidth = 75;
    static constexpr int ButtonHeight = 25;
    static constexpr int ResultFirst = 1;
    static constexpr int ResultSecond = 7;
    static constexpr int ResultThird = 2; // also closing by the close box

    explicit TfrmOwnDlg(QWidget* parent = nullptr);

    // Set by the caller before every showing; an empty caption leaves its button out.
    QString Title;
    QString Text;
    QString Caption1;
    QString Caption2;
    QString Caption3;

    // Lays the dialog out for the five strings and shows it modally; returns 1, 7 or 2.
    int Execute();
    // The layout alone, so it can be checked without showing the dialog.
    void Arrange();

    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* CancelButton() const { return cancelButton_; }

    void reject() override; // the close box

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* cancelButton_ = nullptr;
};

// A notice with the program's title and one OK button (text 953).
void ShowMessageDialog(TfrmOwnDlg& dialog, const Texts& texts, const std::string& text);
// A question with up to three answers; 1 for the first, 7 for the second, 2 for the third or the close box.
int AskDialog(TfrmOwnDlg& dialog, const std::string& text, const std::string& caption1,
              const std::string& caption2, const std::string& caption3, const std::string& title);

} // namespace quaderon
