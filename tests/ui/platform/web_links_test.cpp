// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"
#include "support/fake_frontend.h"
#include "support/file_util.h"
#include "support/test_window.h"
#include "ui/dialogs/records_dialog.h"
#include "ui/platform/web_links.h"
#include "ui/window/main_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace quaderon::testing {

// Takes the addresses the program hands to the desktop, so no browser or mail program starts.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher()
    {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~UrlCatcher() override
    {
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList urls;

public slots:
    void Open(const QUrl& url) { urls << url.toString(); }
};

namespace {

namespace fs = std::filesystem;

TEST(WebLinks, WebHostFromQuaderonUrl)
{
    QTemporaryDir temp;
    const fs::path folder = temp.path().toStdString();
    EXPECT_EQ(ReadWebHost(folder), DefaultWebHost);

    const std::string longHost(90, 'a');
    struct Case {
        std::string text;
        std::string host;
    };
    const Case cases[] = {
        {"[InternetShortcut]\r\nURL=HTTP://Www.Levels.Example/\r\n", "www.levels.example"},
        {"[InternetShortcut]\nURL=http://levels.example/More/Quaderon/\n", "levels.example/more/quaderon"},
        {"[InternetShortcut]\rURL=https://levels.example:8080/\r", "levels.example:8080"},
        {"[InternetShortcut]\r\nhttp://levels.example", "levels.example"},
        // Only the first 80 characters of the line count.
        {"x\r\nURL=http://" + longHost + ".example/\r\n", std::string(80 - 11, 'a')},
        // No web prefix, nothing after it, or more than a host name: the default stays.
        {"[InternetShortcut]\r\nlevels.example/more/\r\n", DefaultWebHost},
        {"[InternetShortcut]\r\nURL=http:///\r\n", DefaultWebHost},
        {"[InternetShortcut]\r\nURL=javascript:alert(1)\r\n", DefaultWebHost},
        {"[InternetShortcut]\r\nURL=http://host with blanks/\r\n", DefaultWebHost},
        {"[InternetShortcut]\r\nURL=http://levels.example/?q=\"x\"\r\n", DefaultWebHost},
        {"URL=http://levels.example/\r\n", DefaultWebHost},
        {"", DefaultWebHost},
        {std::string(10000, '[') + "\r\nURL=http://levels.example/\r\n", DefaultWebHost},
    };
    for (const Case& c : cases) {
        WriteAll(folder / "quaderon.url", c.text);
        EXPECT_EQ(ReadWebHost(folder), c.host) << c.text.substr(0, 120);
    }
    // A pipe in its place is not waited on.
    fs::remove(folder / "quaderon.url");
    ASSERT_EQ(::mkfifo((folder / "quaderon.url").c_str(), 0600), 0);
    EXPECT_EQ(ReadWebHost(folder), DefaultWebHost);
}

class WebLinksWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        WriteAll(fs::path(home.path().toStdString()) / "quaderon.url",
                 "[InternetShortcut]\r\nURL=http://Levels.Example.org/\r\n");
        ASSERT_NO_FATAL_FAILURE(OpenWindow("[Hidden]\r\nemail=1\r\nEMailServer=mail.example.invalid\r\n"));
    }

    UrlCatcher catcher;
};

TEST_F(WebLinksWindowTest, CtrlPressOnTheMailButtonAddressesTheMaker)
{
    auto* button = window->findChild<QToolButton*>("tbnEMail");
    ASSERT_TRUE(button && button->isVisible());
    const QString caption = window->windowTitle();
    QTest::mouseClick(button, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(catcher.urls, QStringList{QString("mailto:") + MakerMailAddress});
    EXPECT_EQ(window->windowTitle(), caption);
}

TEST_F(WebLinksWindowTest, MoreLevelsOpensTheWebHostOfTheShortcut)
{
    window->RunCommand(Control::mnuDownloadLevels);
    EXPECT_EQ(catcher.urls, QStringList{"http://levels.example.org/"});
}

TEST_F(WebLinksWindowTest, TheRecordsDialogLinksToTheRecordsPage)
{
    TfrmRekorde dialog(window->GameState(), window->ProgramFolderPath(), window.get());
    dialog.Prepare("", 1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.lblRecordsPage->text(), "World record");
    QTest::mouseClick(dialog.lblRecordsPage, Qt::LeftButton);
    EXPECT_EQ(catcher.urls, QStringList{RecordsPageAddress});
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
} // namespace quaderon::testing

#include "web_links_test.moc"
