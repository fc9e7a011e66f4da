// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <map>
#include <string>
#include <string_view>

namespace quaderon {

// Enabled, checked and visible state and the hint of one menu item, tool button or pop-up item.
struct CommandState {
    bool Enabled = true;
    bool Checked = false;
    bool Visible = true;
    std::string Hint; // empty: the hint of the control's text
};

// The state of every command, keyed by control name (mnuUndo, tbnRedoMany, pmnMirror, ...).
// The menus, the tool bar and the pop-up mirror this table; options kept as check marks live here too.
class CommandTable {
public:
    CommandTable();

    bool Enabled(std::string_view name) const;
    bool Checked(std::string_view name) const;
    bool Visible(std::string_view name) const;
    const std::string& Hint(std::string_view name) const;
    bool Has(std::string_view name) const;

    void SetEnabled(std::string_view name, bool on);
    void SetChecked(std::string_view name, bool on);
    void SetVisible(std::string_view name, bool on);
    void SetHint(std::string_view name, std::string hint);
    // Checks one item of a radio group and clears the others.
    void CheckRadio(std::initializer_list<std::string_view> group, std::string_view checkedName);

    const std::map<std::string, CommandState, std::less<>>& All() const { return states_; }

private:
    CommandState& At(std::string_view name);
    const CommandState& Get(std::string_view name) const;
    std::map<std::string, CommandState, std::less<>> states_;
};

} // namespace quaderon
