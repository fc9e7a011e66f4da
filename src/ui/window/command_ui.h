// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/commands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <array>
#include <span>

namespace quaderon {

// The menu bar, the pop-up menu and the tool bar's actions, built from the command registry: each named
// after its control and carrying the base ID of its text in the dynamic property "Tag". The actions mirror
// the model's command table.
class CommandUi {
public:
    CommandUi(QObject* owner, QMenuBar* menuBar);

    QAction* Action(Control control) const { return actions_[static_cast<std::size_t>(control)]; }
    QMenu* Menu(Control control) const { return menus_[static_cast<std::size_t>(control)]; }
    QMenu* Popup() const { return popup_; }
    // Every control's action, indexed by the control.
    std::span<QAction* const> Actions() const { return actions_; }
    // Tool-bar buttons in play, in their order (two columns), and those of the editor.
    static std::span<const Control> PlayToolButtons();
    static std::span<const Control> EditToolButtons();

    // Enabled, checked, visible and hints from the game's command table and preferences.
    void Sync(const Game& game);

private:
    QAction* AddItem(QMenu* menu, const ControlEntry& control, bool withShortcut);

    QObject* owner_;
    QMenuBar* menuBar_;
    QMenu* popup_ = nullptr;
    std::array<QAction*, ControlCount> actions_{};
    std::array<QMenu*, ControlCount> menus_{};
};

} // namespace quaderon
