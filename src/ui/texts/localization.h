// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>
#include <string>

class QAction;
class QMenuBar;
class QObject;
class QWidget;

namespace quaderon {

class Game;
class Texts;

// How a component receives the text of its Tag.
enum class ComponentKind { None, Label, PushButton, Panel, BitmapButton, MenuItem, ToolButton };

// The kind of a component: an explicit "Kind" property ("label", "button", "panel", "bitmap", "menu",
// "tool") wins; then the name prefix (lbl, cmd, pnl, bbt, mnu/pmn, tbn); then the widget type.
ComponentKind KindOf(const QObject& component);

// Gives every component of the form that carries a non-zero "Tag" property its text: labels, push buttons,
// panels and menu items as caption, bitmap and tool buttons as hint. The panel pnlZeit gets a hint instead,
// the bitmap button Button1 a caption instead.
void LocalizeComponents(QWidget& form, const std::function<std::string(int)>& loadText);

// Gives every control of the form that a screen reader would read without a name one, from the texts the
// form shows in the current language: a window its title, a field the text of the label whose buddy it is,
// a tool button or a button without text its hint, a widget with a "NameTag" property the string table's
// entry (with "NamePart": that part of an entry of parts joined by '|'). Names given here are replaced when
// the texts change; a name set otherwise stays.
void NameControls(QWidget& form, const std::function<std::string(int)>& loadText);

// The help menu at the right end of the menu bar: its caption gets the right-align mark once, the menu
// shows the caption without it and is moved behind every other menu.
void PlaceHelpMenu(QMenuBar& menuBar, QAction& helpMenu);

// The language's flag for the language menu and its items.
QIcon FlagIcon(int languageOffset);

// The system's language, as a locale name ("de_DE").
std::string SystemLocaleName();

// Everything a change of language does, for the forms given in creation order: help file, check marks of
// the language commands, message texts and count suffixes, every form's components, the help menu
// (when given), then the counters and the records panel.
void ApplyLanguage(Game& game, Texts& texts, const QList<QWidget*>& forms, QMenuBar* menuBar = nullptr,
                   QAction* helpMenu = nullptr, bool ownHelpAvailable = false);

// The three language commands mnuDeutsch, mnuEnglisch, mnuSpanisch: the flag goes to the language menu,
// the offset is set and the language applied.
void SelectLanguage(Game& game, Texts& texts, int languageOffset, QAction* languageMenu,
                    const QList<QWidget*>& forms, QMenuBar* menuBar = nullptr, QAction* helpMenu = nullptr,
                    bool ownHelpAvailable = false);

} // namespace quaderon
