// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window/command_ui.h"

#include "core/game.h"

#include <QActionGroup>
#include <QIcon>

#include <map>
#include <utility>

namespace quaderon {

namespace {

QIcon IconOf(const ControlEntry& control)
{
    return QIcon(QString(":/icons/%1.svg").arg(QLatin1String(control.Name)));
}

} // namespace

CommandUi::CommandUi(QObject* owner, QMenuBar* menuBar) : owner_(owner), menuBar_(menuBar)
{
    // One exclusive group per kind of radio mark and menu: the orientation shows in a menu and the pop-up.
    std::map<std::pair<CheckMark, Control>, QActionGroup*> groups;
    int popupSeparators = 0;
    for (const ControlEntry& control : AllControls()) {
        const auto index = static_cast<std::size_t>(control.Id);
        QMenu* parent = control.Parent == Control::None ? nullptr : Menu(control.Parent);
        if (control.SeparatorBefore && parent)
            parent->addSeparator();
        QAction* action = nullptr;
        switch (control.Place) {
        case Where::MenuBar:
        case Where::SubMenu: {
            const QString caption = QString::fromUtf8(control.Caption);
            QMenu* menu = parent ? parent->addMenu(caption) : menuBar_->addMenu(caption);
            menu->setObjectName(control.Name);
            menus_[index] = menu;
            action = menu->menuAction();
            action->setProperty("Tag", control.TextId);
            break;
        }
        case Where::MenuItem: action = AddItem(parent, control, true); break;
        case Where::BarItem:
            action = menuBar_->addAction(QString::fromUtf8(control.Caption));
            if (control.TextId != 0)
                action->setProperty("Tag",
                                    control.TextId); // a name for screen readers; the bar shows a picture
            else
                action->setEnabled(false); // the spacer before the help menu
            break;
        case Where::Hidden:
            action = new QAction(owner_);
            action->setIcon(IconOf(control));
            break;
        case Where::ToolBar: {
            const CommandEntry& command = EntryOf(CommandOf(control.Id));
            action = new QAction(owner_);
            action->setProperty("Tag", command.TextId);
            action->setProperty("ToolButton", true);
            action->setToolTip(QString::fromUtf8(command.Caption));
            action->setIcon(IconOf(control));
            break;
        }
        case Where::Popup:
            if (!popup_) {
                popup_ = new QMenu(qobject_cast<QWidget*>(owner_));
                popup_->setObjectName("pmnPopup");
            }
            if (control.SeparatorBefore)
                popup_->addSeparator()->setObjectName(QString("pmnSep%1").arg(++popupSeparators));
            action = AddItem(popup_, control, control.ShowsShortcut);
            break;
        }
        action->setObjectName(control.Name);
        actions_[index] = action;

        const CheckMark mark =
            CommandOf(control.Id) == Command::None ? CheckMark::None : EntryOf(CommandOf(control.Id)).Mark;
        if (mark != CheckMark::None && mark != CheckMark::Check &&
            (control.Place == Where::MenuItem || control.Place == Where::Popup)) {
            QActionGroup*& group = groups[{mark, control.Parent}];
            if (!group)
                group = new QActionGroup(owner_);
            group->addAction(action);
        }
    }
}

std::span<const Control> CommandUi::PlayToolButtons()
{
    using enum Control;
    static constexpr Control buttons[] = {
        tbnNxtLvl,     tbnPrvLvl,   tbnNextUnsolved, tbnPrevUnsolved, tbnGotoLvl,  tbnLoadLvl,
        tbnToStandard, tbnPlayback, tbnInfo,         tbnEMail,        tbnEdit,     tbnRestartLvl,
        tbnSetBmk,     tbnGotoBmk,  tbnUndo,         tbnRedo,         tbnUndoMany, tbnRedoMany};
    return buttons;
}

std::span<const Control> CommandUi::EditToolButtons()
{
    using enum Control;
    static constexpr Control buttons[] = {tbnUndo, tbnSpace,   tbnGoal, tbnBox, tbnBoxGoal,
                                          tbnMan,  tbnManGoal, tbnWall, tbnOK,  tbnCancel};
    return buttons;
}

QAction* CommandUi::AddItem(QMenu* menu, const ControlEntry& control, bool withShortcut)
{
    const CommandEntry& command = EntryOf(CommandOf(control.Id));
    QAction* action = menu->addAction(QString::fromUtf8(command.Caption));
    action->setProperty("Tag", command.TextId);
    action->setCheckable(command.Mark != CheckMark::None);
    if (withShortcut && command.Shortcut)
        // The names here are the portable ones; menus show them in the language of the interface.
        action->setShortcut(QKeySequence(QString::fromLatin1(command.Shortcut), QKeySequence::PortableText));
    return action;
}

void CommandUi::Sync(const Game& game)
{
    const CommandTable& table = game.Commands;
    // A command in a disabled menu is disabled too, so its shortcut does nothing either.
    auto menusEnabled = [&](Control control) {
        for (Control menu = EntryOf(control).Parent; menu != Control::None; menu = EntryOf(menu).Parent)
            if (!table.Enabled(menu))
                return false;
        return true;
    };
    for (const ControlEntry& control : AllControls()) {
        QAction* action = Action(control.Id);
        const CommandState& state = table.State(control.Id);
        action->setEnabled(state.Enabled && menusEnabled(control.Id));
        action->setVisible(state.Visible);
        if (action->isCheckable())
            action->setChecked(ShowsChecked(game, control.Id));
        if (!state.Hint.empty())
            action->setToolTip(QString::fromStdString(state.Hint));
    }
}

} // namespace quaderon
