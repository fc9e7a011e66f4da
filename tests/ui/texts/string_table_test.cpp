// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"
#include "support/fake_frontend.h"
#include "ui/texts/localization.h"
#include "ui/texts/string_table.h"

#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace quaderon {

extern const unsigned char StringTableTextData[];
extern const std::size_t StringTableTextDataSize;

namespace {

using testing::TestApplication;

// Every base ID the program uses.
constexpr int BaseIds[] = {
    1,   2,   7,   8,   9,   10,  14,  15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  30,  31,
    32,  33,  34,  35,  40,  42,  44,  45,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,
    59,  60,  65,  66,  70,  75,  80,  85,  86,  87,  90,  95,  100, 105, 110, 112, 115, 120, 125, 130,
    135, 140, 150, 155, 156, 157, 158, 200, 205, 210, 215, 220, 225, 230, 231, 250, 251, 300, 301, 302,
    303, 304, 305, 306, 307, 308, 310, 400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412,
    413, 414, 415, 416, 417, 505, 510, 515, 520, 525, 530, 535, 550, 555, 556, 557, 558, 610, 620, 630,
    632, 634, 636, 637, 638, 700, 701, 702, 760, 761, 762, 763, 764, 765, 800, 801, 810, 811, 840, 841,
    842, 850, 860, 861, 862, 870, 871, 872, 887, 888, 900, 901, 902, 903, 904, 905, 906, 907, 908, 910,
    911, 912, 913, 914, 915, 916, 917, 918, 919, 920, 921, 922, 923, 924, 925, 926, 927, 928, 929, 930,
    931, 932, 933, 934, 935, 936, 937, 938, 939, 940, 941, 942, 943, 944, 945, 946, 947, 948, 949, 950,
    951, 952, 953, 954, 955, 956, 957, 958, 959, 960, 961, 962, 963, 964, 965, 966, 967, 968, 969, 970,
    971, 972, 973, 974, 975, 976, 977, 978, 979, 980, 981, 982, 983, 984, 985, 986, 987, 992, 996, 688,
    689, 690, 691, 692, 693, 824, 825, 826, 827, 828, 829, 830, 831, 832, 833, 834, 835, 836, 837, 838,
    839, 988, 989, 990, 991, 993, 843, 844, 845, 846, 847, 848, 820, 895, 896,
};
constexpr int Languages[] = {LanguageGerman, LanguageEnglish, LanguageSpanish};

bool ValidUtf8(const std::string& text, int& characters)
{
    characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(length);
        ++characters;
    }
    return true;
}

class TextFrontend : public testing::FakeFrontend {
public:
    explicit TextFrontend(quaderon::Texts& texts) : texts_(texts) {}
    std::string LoadText(int baseId) override { return texts_.LoadText(baseId); }

private:
    quaderon::Texts& texts_;
};

TEST(StringTableTest, BuiltInTableParsesCleanly)
{
    std::vector<std::string> errors;
    StringTable::Parse(
        std::string_view(reinterpret_cast<const char*>(StringTableTextData), StringTableTextDataSize),
        &errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(StringTableTest, EveryBaseIdInEveryLanguageItBelongsTo)
{
    const StringTable& table = StringTable::BuiltIn();
    for (int id : BaseIds)
        for (int offset : Languages) {
            const bool expected =
                !(id == 530 && offset == LanguageGerman) && !(id == 987 && offset != LanguageSpanish);
            EXPECT_EQ(table.Has(id + offset), expected) << id + offset;
            if (expected) {
                EXPECT_FALSE(table.Text(id + offset).empty()) << id + offset;
            }
        }
    EXPECT_EQ(table.Entries().size(), std::size(BaseIds) * 3 - 3) << "an entry the program does not use";
}

TEST(StringTableTest, EntriesAreValidUtf8AndFitLoadText)
{
    for (const auto& [id, text] : StringTable::BuiltIn().Entries()) {
        int characters = 0;
        EXPECT_TRUE(ValidUtf8(text, characters)) << id;
        EXPECT_LE(characters, MaxTextLength) << id;
        EXPECT_EQ(text.find_first_of("\r\t"), std::string::npos) << id;
    }
}

TEST(StringTableTest, TextsKeepBreaksBlanksAndQuotes)
{
    const StringTable& table = StringTable::BuiltIn();
    EXPECT_EQ(table.Text(1308), "Exit playback mode,\ncontinue with this position");
    EXPECT_EQ(table.Text(1914), "Illegal board setup:\n");
    EXPECT_EQ(table.Text(1968),
              "Your existing solution files will not get lost.  Entering a player name will create "
              "a new folder below the current Quaderon program folder. ");
    EXPECT_EQ(table.Text(1969),
              "The name of this subfolder is \"sol_NNN\" where NNN stands for your player name. ");
    EXPECT_EQ(table.Text(1018), "Outer squares: optimized");
    EXPECT_EQ(table.Text(14), "&Sprache (Language)");
    EXPECT_EQ(table.Text(1931), "Game over - \nonly");
}

TEST(StringTableTest, ParserRejectsBadLinesAndCutsLongTexts)
{
    std::vector<std::string> errors;
    const std::string longGerman(300, 'a');
    std::string umlauts;
    for (int i = 0; i < 300; ++i)
        umlauts += "ä";
    StringTable table = StringTable::Parse("# comment\r\n"
                                           "5 en Five\\sand\\nmore\\\\\r\n"
                                           "5 en twice\n"
                                           "6 fr Six\n"
                                           "x en Nothing\n"
                                           "7 en bad \\q escape\n"
                                           "8 en\n"
                                           "9 de " +
                                               longGerman + "\n10 es " + umlauts + "\n",
                                           &errors);
    EXPECT_EQ(errors.size(), 4u);
    EXPECT_EQ(table.Text(1005), "Five and\nmore\\");
    EXPECT_TRUE(table.Has(1008));
    EXPECT_EQ(table.Text(1008), "");
    EXPECT_FALSE(table.Has(1007));
    EXPECT_EQ(table.Text(9), std::string(255, 'a'));
    int characters = 0;
    EXPECT_TRUE(ValidUtf8(table.Text(2010), characters));
    EXPECT_EQ(characters, 255);
    EXPECT_EQ(table.Text(4242), "");
}

TEST(StringTableTest, CountSuffixesFitEightBytes)
{
    Texts texts;
    TextFrontend ui(texts);
    Game game(ui);
    for (int offset : Languages) {
        texts.SetOffset(offset);
        ApplyLanguageTexts(game, texts, true);
        for (int i = 0; i < 4; ++i) {
            const std::string& suffix = texts.CountSuffixes[static_cast<std::size_t>(i)];
            int characters = 0;
            EXPECT_TRUE(ValidUtf8(suffix, characters)) << offset << " '" << suffix << "'";
            EXPECT_LE(suffix.size(), 8u) << offset;
            // Not cut: the whole word fits.
            EXPECT_EQ(suffix, " " + texts.LoadText(902 + i)) << offset;
        }
    }
    // Spanish uses one abbreviation for one and for several.
    texts.SetOffset(LanguageSpanish);
    ApplyLanguageTexts(game, texts, true);
    game.MoveCount = 1;
    const std::string one = MoveCounterText(game);
    game.MoveCount = 2;
    EXPECT_EQ(one.substr(1), MoveCounterText(game).substr(1));
}

TEST(StringTableTest, ApplyingALanguageLoadsItsTextsAndMarksIt)
{
    Texts texts;
    TextFrontend ui(texts);
    Game game(ui);
    struct Case {
        int offset;
        bool germanHelp;
        Control checked;
        const char* help;
        const char* message913;
        const char* message987;
    };
    const Case cases[] = {
        {LanguageGerman, true, Control::mnuDeutsch, "QUADROND.HLP", "Fehler beim Schreiben der .INI-Datei.",
         ""},
        {LanguageGerman, false, Control::mnuDeutsch, "QUADRONE.HLP", "Fehler beim Schreiben der .INI-Datei.",
         ""},
        {LanguageEnglish, true, Control::mnuEnglisch, "QUADRONE.HLP",
         "Error when attempting to write .INI file.", ""},
        {LanguageSpanish, true, Control::mnuSpanisch, "QUADRONS.HLP",
         "Error al intentar escribir el archivo .INI.", "Siguiente sin resolver"},
        {LanguageSpanish, false, Control::mnuSpanisch, "QUADRONE.HLP",
         "Error al intentar escribir el archivo .INI.", "Siguiente sin resolver"},
    };
    for (const Case& c : cases) {
        texts.SetOffset(c.offset);
        ApplyLanguageTexts(game, texts, c.germanHelp);
        for (Control name : {Control::mnuDeutsch, Control::mnuEnglisch, Control::mnuSpanisch})
            EXPECT_EQ(game.Commands.Checked(name), name == c.checked) << c.offset << name;
        EXPECT_EQ(texts.HelpFile, c.help);
        EXPECT_EQ(texts.MessageTexts[13], c.message913);
        EXPECT_EQ(texts.MessageTexts[87], c.message987);
    }
}

TEST(StringTableTest, LocaleNamesAndOffsets)
{
    const std::pair<const char*, int> cases[] = {
        {"de", 0},       {"de_CH.UTF-8", 0}, {"DE_de", 0}, {"es_MX", 2000}, {"es-ES", 2000},
        {"en_US", 1000}, {"fr_FR", 1000},    {"", 1000},   {"C", 1000},     {"dsb_DE", 1000},
    };
    for (auto [name, offset] : cases)
        EXPECT_EQ(LanguageOffsetForLocale(name), offset) << name;
    for (int offset : {-1, 1, 999, 3000})
        EXPECT_EQ(ValidLanguageOffset(offset), LanguageEnglish) << offset;
}

TEST(StringTableTest, HelpMenuCaptionGetsOneMark)
{
    EXPECT_EQ(RightAlignedCaption("&Help"), "\b&Help");
    EXPECT_EQ(RightAlignedCaption(RightAlignedCaption("&Help")), "\b&Help");
    EXPECT_EQ(RightAlignedCaption(""), "");
}

// A small form with one component of every kind, as the main window and the dialogs build them.
struct Form {
    QWidget window;
    QLabel* label = new QLabel("old", &window);
    QLabel* untagged = new QLabel("stays", &window);
    QPushButton* button = new QPushButton("old", &window);
    QLabel* panel = new QLabel("old", &window);
    QLabel* clock = new QLabel("0:00:05", &window);
    QToolButton* bitmap = new QToolButton(&window);
    QPushButton* bitmapButton1 = new QPushButton("old", &window);
    QMenuBar* bar = new QMenuBar(&window);
    QMenu* game = bar->addMenu("old");
    QMenu* help = bar->addMenu("old");
    QAction* helpItem = help->addAction("old");
    QAction* german = game->addAction("Deutsch");
    QToolBar* tools = new QToolBar(&window);
    QAction* undo = tools->addAction("");

    Form()
    {
        auto tag = [](QObject* o, const char* name, int id) {
            o->setObjectName(name);
            o->setProperty("Tag", id);
        };
        tag(label, "lblPlayer", 974);
        tag(button, "cmdGeloest", 908);
        tag(panel, "pnlLevel", 939);
        tag(clock, "pnlZeit", 977);
        tag(bitmap, "bbtStart", 300);
        tag(bitmapButton1, "Button1", 505);
        bitmapButton1->setProperty("Kind", "bitmap");
        tag(game->menuAction(), "mnuDatei", 10);
        tag(help->menuAction(), "mnuHilfe", 100);
        tag(helpItem, "mnuHilfe1", 105);
        tag(undo, "tbnUndo", 85);
        german->setObjectName("mnuDeutsch");
        bar->addMenu("Level");
    }
};

TEST(LocalizationTest, TagsGiveCaptionsAndHints)
{
    TestApplication();
    Texts texts;
    TextFrontend ui(texts);
    Game game(ui);
    Form form;
    for (int offset : Languages) {
        texts.SetOffset(offset);
        ApplyLanguage(game, texts, {&form.window}, form.bar, form.help->menuAction());
        auto text = [&](int id) { return QString::fromStdString(texts.LoadText(id)); };
        EXPECT_EQ(form.label->text(), text(974));
        EXPECT_EQ(form.untagged->text(), "stays");
        EXPECT_EQ(form.button->text(), text(908));
        EXPECT_EQ(form.panel->text(), text(939));
        EXPECT_EQ(form.clock->text(), "0:00:05");
        EXPECT_EQ(form.clock->toolTip(), text(977));
        EXPECT_EQ(form.bitmap->toolTip(), text(300));
        EXPECT_TRUE(form.bitmap->text().isEmpty());
        EXPECT_EQ(form.bitmapButton1->text(), text(505));
        EXPECT_EQ(form.game->title(), text(10));
        EXPECT_EQ(form.helpItem->text(), text(105));
        EXPECT_EQ(form.undo->toolTip(), text(85));
        EXPECT_EQ(form.german->text(), "Deutsch");
        // The help menu: shown without the mark, once marked, last in the bar after the right-align break.
        EXPECT_EQ(form.help->title(), text(100));
        EXPECT_EQ(form.help->menuAction()->property("Caption").toString(), "\b" + text(100));
        const QList<QAction*> menus = form.bar->actions();
        EXPECT_EQ(menus.back(), form.help->menuAction());
        EXPECT_TRUE(menus[menus.size() - 2]->isSeparator());
        EXPECT_EQ(std::count_if(menus.begin(), menus.end(), [](QAction* a) { return a->isSeparator(); }), 1);
    }
    EXPECT_EQ(ui.MoveCounter, "0 mov.");
    EXPECT_EQ(KindOf(*form.bitmapButton1), ComponentKind::BitmapButton);
    EXPECT_EQ(KindOf(*form.untagged), ComponentKind::Label);
}

TEST(LocalizationTest, KeyNamesInMenusFollowTheLanguage)
{
    TestApplication();
    Texts texts;
    TextFrontend ui(texts);
    Game game(ui);
    Form form;
    QAction redo("Redo");
    redo.setShortcut(QKeySequence("Insert"));
    QAction unsolved("Next unsolved level");
    unsolved.setShortcut(QKeySequence("Ctrl+Shift+N"));
    QAction undo("Undo");
    undo.setShortcut(QKeySequence("Backspace"));
    const struct {
        int offset;
        const char* redo;
        const char* unsolved;
        const char* undo;
    } cases[] = {
        {LanguageGerman, "Einfg", "Strg+Umschalt+N", "Rücktaste"},
        {LanguageSpanish, "Insert", "Ctrl+Mayús+N", "Retroceso"},
        {LanguageEnglish, "Ins", "Ctrl+Shift+N", "Backspace"},
    };
    for (const auto& c : cases) {
        SelectLanguage(game, texts, c.offset, nullptr, {&form.window});
        EXPECT_EQ(redo.shortcut().toString(QKeySequence::NativeText), QString::fromUtf8(c.redo)) << c.offset;
        EXPECT_EQ(unsolved.shortcut().toString(QKeySequence::NativeText), QString::fromUtf8(c.unsolved));
        EXPECT_EQ(undo.shortcut().toString(QKeySequence::NativeText), QString::fromUtf8(c.undo));
        // The stored form stays the same in every language.
        EXPECT_EQ(unsolved.shortcut().toString(QKeySequence::PortableText), "Ctrl+Shift+N");
    }
}

TEST(LocalizationTest, LanguageCommandShowsItsFlag)
{
    TestApplication();
    Texts texts;
    TextFrontend ui(texts);
    Game game(ui);
    Form form;
    QAction languageMenu("Language");
    for (int offset : Languages) {
        SelectLanguage(game, texts, offset, &languageMenu, {&form.window});
        EXPECT_EQ(texts.Offset(), offset);
        const QImage flag = languageMenu.icon().pixmap(30, 20).toImage();
        ASSERT_FALSE(flag.isNull()) << offset;
        const QImage expected = FlagIcon(offset).pixmap(30, 20).toImage();
        EXPECT_EQ(flag, expected);
    }
    // The flags differ from each other: black-red-gold, blue, red-yellow at the top left.
    const QColor tops[] = {FlagIcon(0).pixmap(30, 20).toImage().pixelColor(1, 1),
                           FlagIcon(1000).pixmap(30, 20).toImage().pixelColor(1, 0),
                           FlagIcon(2000).pixmap(30, 20).toImage().pixelColor(1, 1)};
    EXPECT_EQ(tops[0], QColor(0, 0, 0));
    EXPECT_NE(tops[1], tops[0]);
    EXPECT_NE(tops[1], tops[2]);
    EXPECT_EQ(tops[2], QColor(0xc6, 0x0b, 0x1e));
}

} // namespace
} // namespace quaderon
