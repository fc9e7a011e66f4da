// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/fake_frontend.h"

namespace quaderon::testing {

FakeFrontend::FakeFrontend()
{
    // The English texts the model asks for.
    Texts = {
        {902, "move"},
        {903, "moves"},
        {904, "push"},
        {905, "pushes"},
        {931, "Game over - \nonly"},
        {932, "moves and\n"},
        {933, "pushes allowed."},
        {964, "Warning:\n\nLevel too large, columns were cut off."},
        {965, "Warning:\n\nLevel too large, lines were cut off."},
        {978, "Jump to previous bookmark"},
        {979, "Set bookmark"},
        {939, "Level"},
        {901, "Author"},
        {937, "Limit"},
        {30, "Next level"},
        {810, "Next unsolved level"},
        {906, "click here"},
        {907, "pushes - no more levels"},
        {908, "Play again"},
    };
}

int FakeFrontend::CountCalls(const std::string& prefix) const
{
    int n = 0;
    for (const auto& c : Calls)
        if (c.rfind(prefix, 0) == 0)
            ++n;
    return n;
}

int FakeFrontend::ShowMessageDialog(const std::string& text)
{
    Messages.push_back(text);
    return 1;
}

int FakeFrontend::AskDialog(const std::string& text, const std::string&, const std::string&,
                            const std::string&, const std::string&)
{
    Messages.push_back(text);
    if (DialogAnswers.empty())
        return 1;
    int answer = DialogAnswers.front();
    DialogAnswers.erase(DialogAnswers.begin());
    return answer;
}

std::string FakeFrontend::LoadText(int baseId)
{
    auto it = Texts.find(baseId);
    return it == Texts.end() ? "#" + std::to_string(baseId) : it->second;
}

void FakeFrontend::Log(const char* what, int col, int row)
{
    Calls.push_back(std::string(what) + " " + std::to_string(col) + " " + std::to_string(row));
}

} // namespace quaderon::testing
