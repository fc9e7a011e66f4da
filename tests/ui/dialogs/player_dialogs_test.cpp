// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs/player_dialogs.h"

#include "core/game.h"
#include "levels/builtin_levels.h"
#include "levels/history.h"
#include "support/fake_frontend.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "support/qt_app.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

std::string Text(int id)
{
    static const std::map<int, std::string> texts = {
        {700, "Select player name:"},
        {701, "[The current level will be reset!]"},
        {702, "Cancel"},
        {953, "&OK"},
        {966, "(notice)"},
        {967, "PLEASE READ"},
        {968, "A. "},
        {969, "B. "},
        {970, "C."},
        {971, "D."},
        {972, "E."},
    };
    const auto it = texts.find(id);
    return it == texts.end() ? "#" + std::to_string(id) : it->second;
}

// Runs `action` once the modal dialog is up.
void WhenShown(QDialog& dialog, std::function<void()> action)
{
    QTimer::singleShot(0, &dialog, [&dialog, action] {
        if (dialog.isVisible())
            action();
        else
            dialog.reject();
    });
}

class PlayerDialogTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }
};

TEST_F(PlayerDialogTest, TextsNoticeAndHeightFollowTheFirstStart)
{
    TfrmSelPlayer dialog({"Anna", "Bob"});
    // A first start over a history from before player names: the notice, in the tall form.
    dialog.Prepare("Anna", PlayerDialogMode::FirstStartAfterUpdate, Text);
    EXPECT_EQ(dialog.windowTitle(), "Select player name:");
    EXPECT_TRUE(dialog.Label1->isHidden());
    EXPECT_EQ(dialog.CancelBtn->text(), "Cancel");
    EXPECT_EQ(dialog.OKBtn->text(), "&OK");
    EXPECT_FALSE(dialog.Memo1->isHidden());
    EXPECT_EQ(dialog.Memo1->toPlainText(), "(notice)\n\nPLEASE READ\n\nA. B. C.\n\nD.\n\nE.");
    EXPECT_EQ(dialog.height(), 460);
    EXPECT_EQ(dialog.cmbSelPlayer->currentText(), "Anna");

    // A fresh install: just the name question, nothing about a level to reset or files to move.
    dialog.Prepare("", PlayerDialogMode::FirstStart, Text);
    EXPECT_TRUE(dialog.Label1->isHidden());
    EXPECT_TRUE(dialog.Memo1->isHidden());
    EXPECT_LT(dialog.height(), 200);

    dialog.Prepare("Bob", PlayerDialogMode::Change, Text);
    EXPECT_FALSE(dialog.Label1->isHidden());
    EXPECT_EQ(dialog.Label1->text(), "[The current level will be reset!]");
    EXPECT_TRUE(dialog.Memo1->isHidden());
    EXPECT_LT(dialog.height(), 200);
    EXPECT_GE(dialog.height(), 91);
    EXPECT_EQ(dialog.cmbSelPlayer->currentText(), "Bob");
}

TEST_F(PlayerDialogTest, OnlyLettersAndDigitsReachTheEditField)
{
    TfrmSelPlayer dialog({"Anna"});
    dialog.Prepare("", PlayerDialogMode::Change, Text);
    dialog.show();
    QLineEdit* edit = dialog.cmbSelPlayer->lineEdit();
    QTest::keyClicks(edit, "Ca r_l-9!.");
    EXPECT_EQ(edit->text(), "Carl9");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "Carl");
    // Pasting goes through the same rule.
    edit->clear();
    edit->insert("no good");
    EXPECT_EQ(edit->text(), "");
}

TEST_F(PlayerDialogTest, OkAddsANewNameAndCancelChangesNothing)
{
    TfrmSelPlayer dialog({"Anna", "Bob"});

    WhenShown(dialog, [&] {
        dialog.cmbSelPlayer->lineEdit()->clear();
        QTest::keyClicks(dialog.cmbSelPlayer->lineEdit(), "Dora");
        QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    });
    EXPECT_EQ(RunPlayerDialog(dialog, "Anna", PlayerDialogMode::Change, Text),
              std::optional<std::string>("Dora"));
    EXPECT_EQ(dialog.Names(), (std::vector<std::string>{"Anna", "Bob", "Dora"}));

    WhenShown(dialog, [&] {
        QTest::keyClicks(dialog.cmbSelPlayer->lineEdit(), "Emil");
        QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    });
    EXPECT_EQ(RunPlayerDialog(dialog, "Dora", PlayerDialogMode::Change, Text), std::nullopt);
    EXPECT_EQ(dialog.Names().size(), 3u);

    // Choosing a listed name adds nothing; Enter confirms like the OK button.
    WhenShown(dialog, [&] {
        dialog.cmbSelPlayer->setCurrentIndex(1);
        QTest::keyClick(dialog.cmbSelPlayer->lineEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(RunPlayerDialog(dialog, "Dora", PlayerDialogMode::Change, Text),
              std::optional<std::string>("Bob"));
    EXPECT_EQ(dialog.Names().size(), 3u);
}

class ScoresDialogTest : public ::testing::Test {
protected:
    TempFolder temp{"quaderon-scores-dialog"};
    fs::path folder = temp.Path();
    FakeFrontend ui;
    Game game{ui};

    void SetUp() override
    {
        TestApplication();
        fs::create_directories(folder / "sol_Anna");
        fs::create_directories(folder / "sol_Bob");
        std::string his(static_cast<std::size_t>(HisRecordSize) * HisRecordCount, '-');
        for (int index : {6, 86}) {
            his[static_cast<std::size_t>(index) * HisRecordSize] = static_cast<char>(7 + 48);
            his.replace(static_cast<std::size_t>(index) * HisRecordSize + 1, 3, "rrR");
        }
        std::ofstream(folder / "sol_Anna" / "quaderon.his", std::ios::binary) << his;
        // A history cut short: no scores to tell.
        fs::create_directories(folder / "sol_Cleo");
        std::ofstream(folder / "sol_Cleo" / "quaderon.his", std::ios::binary) << his.substr(0, 100);
        ui.Texts[974] = "Player name:";
        ui.Texts[515] = "nach Zügen"; // the column heads come in the language in use
        ui.Texts[520] = "nach Schüben";
        ui.Texts[980] = "All high scores for level";
        ui.Texts[953] = "&OK";
        BuildBuiltInLevelIndex(game);
        game.LevelNumber = 7;
        StartBuiltInLevel(game, 7);
    }
};

TEST_F(ScoresDialogTest, ShowsEveryPlayerOfTheLevelAndClosesByKey)
{
    TfrmPlayerScores dialog;
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Escape, Qt::NoModifier}, std::pair{Qt::Key_Return, Qt::NoModifier},
          std::pair{Qt::Key_H, Qt::ControlModifier}}) {
        QStringList shown;
        WhenShown(dialog, [&, key = key, modifiers = modifiers] {
            const QTreeWidget* list = dialog.memPlayerScores;
            for (int column = 0; column < list->columnCount(); ++column)
                shown << list->headerItem()->text(column);
            for (int row = 0; row < list->topLevelItemCount(); ++row)
                for (int column = 0; column < list->columnCount(); ++column)
                    shown << list->topLevelItem(row)->text(column);
            // Down walks the rows, as in every list.
            QTest::keyClick(dialog.memPlayerScores, Qt::Key_Down);
            shown << list->currentItem()->text(0);
            QTest::keyClick(dialog.memPlayerScores, key, modifiers);
        });
        RunPlayerScoresDialog(dialog, game, folder);
        EXPECT_FALSE(dialog.isVisible()) << key;
        EXPECT_EQ(shown.join("|").toStdString(),
                  "Player name|nach Zügen|nach Schüben|Anna|3/   1|3/   1|Bob|||Cleo|-|-|Bob")
            << key;
    }
    EXPECT_EQ(dialog.windowTitle(), "All high scores for level 7");
    EXPECT_EQ(dialog.Button1->text(), "&OK");
}

} // namespace
} // namespace quaderon::testing
