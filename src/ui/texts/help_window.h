// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTextBrowser>

#include <string>

namespace quaderon {

// The help: one window of HTML topics, German, Spanish or English as the help file of the language says.
class HelpWindow : public QTextBrowser {
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the topic of a context number (0 contents, 110 level files, 120 replay, 130 editor).
    void ShowTopic(const std::string& helpFile, int context);
    // The resource of a topic; the English one when the language has none.
    static QString TopicResource(const std::string& helpFile, int context);
    // Whether the language of this offset has help topics of its own (else the English ones serve).
    static bool HasOwnHelp(int languageOffset);

protected:
    // Escape closes the help, as it closes every dialog of the game.
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quaderon
