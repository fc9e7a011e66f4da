// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader finds in the window and its dialogs: named controls, a board that has the focus and
// tells what changed after the player's keys, the pusher's square in the coordinate panel.
#include "core/game.h"
#include "ui/texts/help_window.h"
#include "ui/texts/string_table.h"
#include "ui/window/board_area.h"
#include "ui/window/command_ui.h"
#include "ui/window/main_window.h"
#include "ui/window/splash.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

#include "support/qt_app.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace quaderon::testing {
namespace {

QString AccessibleText(QObject* object, QAccessible::Text which = QAccessible::Name)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(which) : QString();
}

// The controls of a window a screen reader would find without a name, as "class objectName".
QStringList Unnamed(QWidget& root)
{
    QStringList unnamed;
    QList<QWidget*> widgets{&root};
    widgets += root.findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(&root) && w != &root)
            continue;
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w) ||
                             (qobject_cast<QTextEdit*>(w) && !qobject_cast<QTextEdit*>(w)->isReadOnly()) ||
                             w->isWindow() || w->focusPolicy() != Qt::NoFocus;
        // A combo box's own line edit and item views are read through the combo box, a list's column
        // heads through the list.
        const bool part =
            qobject_cast<QComboBox*>(w->parentWidget()) ||
            (w->parentWidget() && qobject_cast<QComboBox*>(w->parentWidget()->parentWidget())) ||
            (qobject_cast<QHeaderView*>(w) && qobject_cast<QAbstractItemView*>(w->parentWidget()));
        if (control && !part && w->isEnabled() && AccessibleText(w).trimmed().isEmpty())
            unnamed << QString("%1 %2").arg(w->metaObject()->className(), w->objectName());
    }
    return unnamed;
}

class AccessibilityTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    BoardArea* board() { return window->Board(); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(),
                        static_cast<Qt::Key>(key), modifiers);
        FireStepPacingToTheEnd(*window); // the pause until the pusher rests
    }
    // Loads a level file as a dropped file does.
    void DropLevel(const char* text)
    {
        const QString file = QDir(home.path()).filePath("fixture.xsb");
        std::ofstream(file.toStdString(), std::ios::binary) << text;
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        const QPoint at(window->width() / 2, window->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(window.get())->event(&enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        static_cast<QObject*>(window.get())->event(&drop);
        QCoreApplication::processEvents(); // back in the event loop: the board takes the focus again
    }
    // Runs a command that opens a window, checks that window's names and closes it with Escape.
    void OpenAndEscape(Control command, QStringList& unnamed)
    {
        QWidget* seen = nullptr;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w != window.get() && w->isVisible() && !qobject_cast<QMenu*>(w))
                        dialog = w;
            if (!dialog || seen)
                return;
            seen = dialog;
            unnamed += Unnamed(*dialog);
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
        });
        poll.start();
        window->RunCommand(command);
        EXPECT_TRUE(QTest::qWaitFor([&] { return seen != nullptr; }, 5000)) << command;
        poll.stop();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w != window.get() && w->isVisible() && !qobject_cast<QMenu*>(w))
                        return false;
                return true;
            },
            3000))
            << command << " stays open after Escape";
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == board(); }, 3000))
            << command << ": the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "nothing");
    }
};

TEST_F(AccessibilityTest, EveryControlOfTheWindowIsNamedInTheCurrentLanguage)
{
    EXPECT_EQ(Unnamed(*window).join("; ").toStdString(), "");
    // The window is read by its title, which names the level.
    EXPECT_TRUE(window->windowTitle().contains("Level 1")) << window->windowTitle().toStdString();
    EXPECT_EQ(AccessibleText(window.get()), window->windowTitle());
    for (QAction* action : window->Commands().Actions()) {
        // Separators are no controls; the blank spacer of the menu bar is read as one.
        if (action->objectName() == "mnuPlatz") {
            QAccessibleInterface* spacer = QAccessible::queryAccessibleInterface(action);
            ASSERT_TRUE(spacer);
            EXPECT_EQ(spacer->role(), QAccessible::Separator);
            continue;
        }
        if (action->isSeparator() || action->associatedObjects().isEmpty() || !action->isVisible())
            continue;
        EXPECT_FALSE(action->text().remove('&').trimmed().isEmpty() && action->toolTip().trimmed().isEmpty())
            << action->objectName().toStdString();
    }
    auto* next = window->findChild<QToolButton*>("tbnNxtLvl");
    ASSERT_TRUE(next);
    EXPECT_EQ(AccessibleText(next), "Next level");
    EXPECT_EQ(AccessibleText(window->Panel("pnlZuege")).left(6), "Moves:");
    // A change of language renames them.
    window->RunCommand(Control::mnuDeutsch);
    EXPECT_EQ(AccessibleText(next), QString::fromStdString(StringTable::BuiltIn().Text(30)));
    EXPECT_TRUE(AccessibleText(window->Panel("pnlZuege")).startsWith("Züge"))
        << AccessibleText(window->Panel("pnlZuege")).toStdString();
    EXPECT_TRUE(AccessibleText(board()).startsWith("Level 1 von 60"))
        << AccessibleText(board()).toStdString();
    EXPECT_EQ(Unnamed(*window).join("; ").toStdString(), "");
    // The two first menus open with Alt and their letter, in every language.
    for (Control command : {Control::mnuEnglisch, Control::mnuDeutsch, Control::mnuSpanisch}) {
        window->RunCommand(command);
        for (Control menu : {Control::mnuDatei, Control::mnuLevel})
            EXPECT_TRUE(window->Commands().Action(menu)->text().contains('&')) << command << " " << menu;
    }
}

TEST_F(AccessibilityTest, DialogsAreNamedCloseWithEscapeAndGiveTheFocusBackToTheBoard)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == board(); }, 3000))
        << "the board has the focus after start, not "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    SplashState::StartupInProgress = false; // as the program has it once its window is up
    QStringList unnamed;
    for (Control command :
         {Control::mnuLevelInfo, Control::mnuDiskLaden, Control::mnuLadeLevel, Control::mnuPlayerName,
          Control::mnuAllScores, Control::mnuCredits, Control::mnuAbout, Control::Info1})
        OpenAndEscape(command, unnamed);
    EXPECT_EQ(unnamed.join("; ").toStdString(), "");

    // The help window, which is no dialog, too.
    window->ShowHelp(0);
    ASSERT_TRUE(window->Help() && window->Help()->isVisible());
    EXPECT_FALSE(AccessibleText(window->Help()).isEmpty());
    QTest::keyClick(window->Help(), Qt::Key_Escape);
    EXPECT_FALSE(window->Help()->isVisible());
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == board(); }, 3000));
}

// What a screen reader reads of every help topic: plain lines, no frame marks between a key and its meaning.
TEST(HelpAccessibilityTest, EveryTopicReadsAsTextWithEachKeyBeforeItsMeaning)
{
    TestApplication();
    struct Topic {
        const char* helpFile;
        int context;
        const char* line; // a line of the topic as read
    } topics[] = {
        {EnglishHelpFile, 0, "Arrow keys: step; a box in front of you is pushed"},
        {GermanHelpFile, 0, "Pfeiltasten: "},
        {SpanishHelpFile, 0, "Flechas: "},
        {EnglishHelpFile, 110, ""},
        {EnglishHelpFile, 120, ""},
        {EnglishHelpFile, 130, ""},
    };
    HelpWindow help;
    for (const Topic& t : topics) {
        help.ShowTopic(t.helpFile, t.context);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&help);
        ASSERT_TRUE(iface && iface->textInterface());
        const QString text = iface->textInterface()->text(0, iface->textInterface()->characterCount());
        EXPECT_GT(text.size(), 100) << t.helpFile << " " << t.context;
        for (const QChar mark : {QChar(0xFDD0), QChar(0xFDD1)})
            EXPECT_FALSE(text.contains(mark)) << t.helpFile << " " << t.context;
        EXPECT_TRUE(text.contains(QString::fromUtf8(t.line))) << t.helpFile << " " << t.context;
    }
    help.close();
}

TEST_F(AccessibilityTest, TheBoardTellsWhatEachKeyChanged)
{
    // Three steps right solve it: a walk, a push, and the push onto the goal.
    DropLevel("#######\r\n#@ $ .#\r\n#######\r\n");
    window->AnnounceBoardChange();
    const QString description = AccessibleText(board(), QAccessible::Description);
    EXPECT_TRUE(AccessibleText(board()).endsWith("1 boxes, 0 on goals"))
        << AccessibleText(board()).toStdString();
    EXPECT_TRUE(description.endsWith("left: wall; up: wall; right: floor; down: wall."))
        << description.toStdString();
    // The coordinate panel shows the pusher's square, as the description names it.
    const QString square = window->Panel("pnlKoord")->text();
    EXPECT_TRUE(description.contains("Pusher at " + square + ".")) << square.toStdString();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(board());
    ASSERT_TRUE(iface);
    EXPECT_TRUE(iface->state().focusable);
    EXPECT_TRUE(iface->state().focused);

    const QStringList parts = square.split(", ");
    ASSERT_EQ(parts.size(), 2);
    const int col = parts[0].toInt(), row = parts[1].toInt();
    const auto at = [row](int c) { return QString("%1, %2").arg(c).arg(row); };

    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString announced;
    };
    const Step steps[] = {
        {Qt::Key_Right, Qt::NoModifier, "Moved to " + at(col + 1)},
        {Qt::Key_Right, Qt::NoModifier, "Pushed box to " + at(col + 3) + ", 0 of 1 on goals"},
        {Qt::Key_Backspace, Qt::NoModifier, "Undone: Pushed box to " + at(col + 2) + ", 0 of 1 on goals"},
        {Qt::Key_Question, Qt::ShiftModifier,
         QString("Row %1: wall, floor, pusher, box, floor, goal, wall. Column %2: wall, pusher, wall")
             .arg(row)
             .arg(col + 1)},
        {Qt::Key_Exclam, Qt::ShiftModifier,
         QString("Boxes off goals: %1. Free goals: %2").arg(at(col + 2), at(col + 4))},
        {Qt::Key_Insert, Qt::NoModifier, "Pushed box to " + at(col + 3) + ", 0 of 1 on goals"},
        {Qt::Key_Right, Qt::NoModifier, "Solved in 3 moves, 2 pushes"},
    };
    for (const Step& s : steps) {
        Key(s.key, s.modifiers);
        window->AnnounceBoardChange();
        EXPECT_EQ(window->LastAnnouncement(), s.announced);
        EXPECT_TRUE(AccessibleText(board(), QAccessible::Description).startsWith(s.announced))
            << AccessibleText(board(), QAccessible::Description).toStdString();
        EXPECT_EQ(window->Panel("pnlKoord")->text(), QString("%1, %2")
                                                         .arg(game().PusherCol - game().LevelLeftCol)
                                                         .arg(game().PusherRow - game().LevelTopRow));
    }
    EXPECT_EQ(AccessibleText(board()), "1 boxes, 1 on goals");
}

} // namespace
} // namespace quaderon::testing
