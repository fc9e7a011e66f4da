// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QString>

namespace quaderon {
class CommandTable;

// The menu bar, the pop-up menu and the tool bar's actions, each named after its control and carrying the
// base ID of its text in the dynamic property "Tag". The actions mirror the model's command table.
class CommandUi {
public:
    CommandUi(QObject* owner, QMenuBar* menuBar);

    QAction* Action(const QString& name) const { return actions_.value(name); }
    QMenu* Menu(const QString& name) const { return menus_.value(name); }
    QMenu* Popup() const { return popup_; }
    const QHash<QString, QAction*>& Actions() const { return actions_; }
    // Tool-bar buttons in play, in their order (two columns).
    static const QStringList& PlayToolButtons();
    static const QStringList& EditToolButtons();

    // Enabled, checked, visible and hints from the table.
    void Sync(const CommandTable& table);

private:
    QAction* Add(QMenu* menu, const char* name, int tag, const char* caption, const char* shortcut = nullptr,
                 bool checkable = false);
    QMenu* AddMenu(QMenu* parent, const char* name, int tag, const char* caption);

    QObject* owner_;
    QMenuBar* menuBar_;
    QMenu* popup_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QString> parentMenu_; // control name -> name of the menu it sits in
};

} // namespace quaderon
