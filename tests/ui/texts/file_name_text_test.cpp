// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"
#include "support/file_util.h"
#include "support/qt_app.h"
#include "ui/platform/single_instance.h"
#include "ui/texts/file_name_text.h"
#include "ui/window/main_window.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

TEST(FileNameTextTest, EveryByteSequenceSurvivesTheWayThroughQString)
{
    const std::vector<std::string> names{
        "/levels/plain.xsb",
        "/levels/Kisten-Übung.xsb",     // valid UTF-8
        "/levels/caf\xe9.xsb",          // Latin-1
        "/levels/\xff\xfe\x80.txt",     // bytes that never start a character
        "/levels/\xe2\x82.xsb",         // a character cut short
        "/levels/\xc0\xaf.xsb",         // an overlong slash
        "/levels/\xed\xa0\x80.xsb",     // an encoded surrogate
        "/levels/\xf0\x9f\x93\xa6.xsb", // outside the basic plane
        std::string("/levels/\x7f\x01.xsb"),
    };
    for (const auto& name : names) {
        const QString text = FileNameToQString(name);
        EXPECT_EQ(QStringToFileName(text), name) << name;
        // The hand-over text carries the same bytes, each name followed by a blank.
        EXPECT_EQ(SingleInstance::CommandLineText({text}).toStdString(), name + " ");
    }
    // Valid names look as they are.
    EXPECT_EQ(FileNameToQString("/levels/Kisten-Übung.xsb"), QString::fromUtf8("/levels/Kisten-Übung.xsb"));

    EXPECT_EQ(LocalFileOfUrl(QUrl::fromEncoded("file:///levels/caf%E9%20x.xsb")), "/levels/caf\xe9 x.xsb");
    EXPECT_EQ(LocalFileOfUrl(QUrl("https://example.org/a.xsb")), "");
}

TEST(FileNameTextTest, LevelFileWithANameThatIsNotUtf8OpensFromTheHandOver)
{
    TestApplication();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("QUADERON_HOME", home.path().toUtf8());
    const fs::path folder = QStringToFileName(home.path());
    const std::string passed = (folder / "caf\xe9.xsb").string();
    WriteAll(passed, "#####\r\n#@$.#\r\n#####\r\n");
    {
        MainWindow window(ScreenClass::Large);
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        // As the running copy gets it from a second one: the bytes of the name and a blank.
        window.OpenPassedFile(FileNameToQString(passed + " "));
        EXPECT_EQ(window.GameState().CurrentLevelFile, passed);
        EXPECT_EQ(window.GameState().ExternalLevel, 1);
    }
    // QTemporaryDir cannot name such files itself.
    fs::remove(passed);
    fs::remove(fs::path(passed).replace_extension(".xht"));
}

} // namespace
} // namespace quaderon::testing
