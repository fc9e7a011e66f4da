// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs/own_dialog.h"
#include "ui/texts/string_table.h"

#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace quaderon {
namespace {

using testing::TestApplication;

// Presses a key in the modal dialog as soon as it is up.
void PressInModal(Qt::Key key)
{
    QTimer::singleShot(0, [key] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
        QTest::keyClick(target, key);
    });
}

class OwnDialogTest : public ::testing::Test {
protected:
    void Set(const char* text, const char* c1, const char* c2, const char* c3)
    {
        dialog.Title = "Confirm:";
        dialog.Text = text;
        dialog.Caption1 = c1;
        dialog.Caption2 = c2;
        dialog.Caption3 = c3;
    }
    int LineSpacing() const { return QFontMetrics(dialog.Label1->font()).lineSpacing(); }
    int TextWidth(const QString& line) const
    {
        return QFontMetrics(dialog.Label1->font()).horizontalAdvance(line);
    }

    QApplication& app = TestApplication(); // before any widget
    QWidget owner;
    TfrmOwnDlg dialog{&owner};
};

TEST_F(OwnDialogTest, ButtonsSitByHowManyCaptionsThereAre)
{
    constexpr int W = TfrmOwnDlg::ButtonWidth;
    struct Case {
        const char* c2;
        const char* c3;
        int left1, left2, left3; // -1: hidden
        QPushButton* TfrmOwnDlg::*cancel;
    };
    // Client width 257: one button centred; two at 257/2 - 75 - 12 and 24 further; three around the middle.
    const Case cases[] = {
        {"", "", (257 - W) / 2, -1, -1, &TfrmOwnDlg::Button1},
        {"&No", "", 128 - W - 12, 128 - 12 + 24, -1, &TfrmOwnDlg::Button2},
        {"&No", "&Cancel", (257 - W) / 2 - 8 - W, (257 - W) / 2, (257 - W) / 2 + W + 8, &TfrmOwnDlg::Button3},
        {"", "&Cancel", (257 - W) / 2, -1, -1, &TfrmOwnDlg::Button1}, // a third without a second is left out
    };
    for (const Case& c : cases) {
        Set("Short text", "&Yes", c.c2, c.c3);
        dialog.Arrange();
        const int height = LineSpacing() + 25 + 36;
        EXPECT_EQ(dialog.width(), 257);
        EXPECT_EQ(dialog.height(), height);
        int lefts[] = {c.left1, c.left2, c.left3};
        QPushButton* buttons[] = {dialog.Button1, dialog.Button2, dialog.Button3};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(!buttons[i]->isHidden(), lefts[i] >= 0) << c.c2 << c.c3 << " button " << i + 1;
            if (lefts[i] >= 0) {
                EXPECT_EQ(buttons[i]->geometry(), QRect(lefts[i], height - 25 - 12, W, 25)) << c.c2 << c.c3;
            }
        }
        EXPECT_TRUE(dialog.Button1->isDefault());
        EXPECT_FALSE(dialog.Button2->isDefault());
        EXPECT_EQ(dialog.CancelButton(), dialog.*(c.cancel));
        EXPECT_EQ(dialog.windowTitle(), "Confirm:");
    }
}

// A caption longer than a button widens all of them, so that none is cut off; the dialog grows with them.
TEST_F(OwnDialogTest, ALongCaptionWidensTheButtons)
{
    const QString longCaption = "Copy the solution to the clipboard";
    Set("The solution was not saved.", longCaption.toUtf8().constData(), "&Retry", "&Cancel");
    dialog.Arrange();
    const int textWidth = QFontMetrics(dialog.Button1->font()).horizontalAdvance(longCaption);
    ASSERT_GT(textWidth, TfrmOwnDlg::ButtonWidth);
    QPushButton* buttons[] = {dialog.Button1, dialog.Button2, dialog.Button3};
    for (QPushButton* button : buttons) {
        EXPECT_GT(button->width(), textWidth);
        EXPECT_EQ(button->width(), dialog.Button1->width());
        EXPECT_GE(button->x(), 0);
        EXPECT_LE(button->geometry().right(), dialog.width() - 1);
    }
    EXPECT_LT(dialog.Button1->geometry().right(), dialog.Button2->x());
    EXPECT_LT(dialog.Button2->geometry().right(), dialog.Button3->x());

    // Short captions again: the buttons are as narrow as before.
    Set("Short text", "&Yes", "&No", "");
    dialog.Arrange();
    EXPECT_EQ(dialog.Button1->width(), TfrmOwnDlg::ButtonWidth);
    EXPECT_EQ(dialog.width(), 257);
}

TEST_F(OwnDialogTest, TextDecidesTheSize)
{
    Set("Short text", "&OK", "", "");
    dialog.Arrange();
    const int oneLineHeight = dialog.height();
    EXPECT_EQ(dialog.Label1->geometry().top(), 12);
    const QRect label = dialog.Label1->geometry();
    EXPECT_EQ(label.left(), (dialog.width() - label.width()) / 2);
    EXPECT_EQ(label.width(), TextWidth("Short text"));

    Set("First line\nSecond line\nThird", "&OK", "", "");
    dialog.Arrange();
    EXPECT_EQ(dialog.width(), 257);
    EXPECT_EQ(dialog.height(), oneLineHeight + 2 * LineSpacing());
    EXPECT_EQ(dialog.Label1->text(), "First line\nSecond line\nThird");

    const QString wide = QString("Level will be reset; continue? ").repeated(4);
    Set(wide.toUtf8().constData(), "&Yes", "&No", "");
    dialog.Arrange();
    ASSERT_GT(TextWidth(wide), 241);
    EXPECT_EQ(dialog.width(), TextWidth(wide) + 16);
    EXPECT_EQ(dialog.Label1->geometry(), QRect(8, 12, TextWidth(wide), LineSpacing()));
    EXPECT_EQ(dialog.Button1->x(), dialog.width() / 2 - 75 - 12);

    // A text that exactly fits keeps the minimum width.
    QString fits = "x";
    while (TextWidth(fits + "x") <= 241)
        fits += "x";
    Set(fits.toUtf8().constData(), "&OK", "", "");
    dialog.Arrange();
    EXPECT_EQ(dialog.width(), 257);

    Set("", "&OK", "", "");
    dialog.Arrange();
    EXPECT_EQ(dialog.width(), 257);
    EXPECT_EQ(dialog.height(), oneLineHeight);

    Set("<b>not bold</b> & co", "&OK", "", "");
    dialog.Arrange();
    EXPECT_EQ(dialog.Label1->textFormat(), Qt::PlainText);
}

TEST_F(OwnDialogTest, EnterAndEscapeAnswer)
{
    struct Case {
        const char* c2;
        const char* c3;
        Qt::Key key;
        int result;
    };
    const Case cases[] = {
        {"", "", Qt::Key_Return, 1},
        {"", "", Qt::Key_Escape, 1},
        {"&No", "", Qt::Key_Return, 1},
        {"&No", "", Qt::Key_Escape, 7},
        {"&No", "&Cancel", Qt::Key_Enter, 1},
        {"&No", "&Cancel", Qt::Key_Escape, 2},
        // Escape after a notice: the notice's cancel button is no longer the cancel button.
        {"&No", "", Qt::Key_Escape, 7},
    };
    for (const Case& c : cases) {
        Set("Question?", "&Yes", c.c2, c.c3);
        PressInModal(c.key);
        EXPECT_EQ(dialog.Execute(), c.result) << c.c2 << c.c3 << " key " << c.key;
    }
}

TEST_F(OwnDialogTest, ClosingByTheCloseBoxAnswersTwo)
{
    Set("Question?", "&Yes", "&No", "");
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(dialog.Execute(), 2);
}

TEST_F(OwnDialogTest, MessageAndQuestionFunctions)
{
    Texts texts;
    texts.SetOffset(LanguageSpanish);
    PressInModal(Qt::Key_Return);
    ShowMessageDialog(dialog, texts, "Error al intentar escribir el archivo .INI.");
    EXPECT_EQ(dialog.windowTitle(), "Quaderon 3");
    EXPECT_EQ(dialog.Button1->text(), "&Aceptar");
    EXPECT_TRUE(dialog.Button2->isHidden());

    PressInModal(Qt::Key_Escape);
    EXPECT_EQ(AskDialog(dialog, "¿Salir de Quaderon?", "&Sí", "&No", "", "Confirmar:"), 7);
    EXPECT_EQ(dialog.windowTitle(), "Confirmar:");
    EXPECT_EQ(dialog.Label1->text(), "¿Salir de Quaderon?");

    // Clicking the second of three buttons.
    QTimer::singleShot(0, [this] { QTest::mouseClick(dialog.Button2, Qt::LeftButton); });
    EXPECT_EQ(
        AskDialog(dialog, "Clear the board (= 0) or fill it (= 1) ?", "0", "1", "&Cancel", "Select option:"),
        7);
}

} // namespace
} // namespace quaderon
