// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "Go to level" on a collection of ten thousand levels: filling the list, and a search typed into it.
#include "ui/dialogs/collection_dialog.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace quaderon {
namespace {

// The text of the collection: the game holds it while the dialog shows.
std::vector<std::string>& BigText()
{
    static std::vector<std::string> lines;
    return lines;
}

TfrmColgoto::Request BigRequest()
{
    TfrmColgoto::Request request;
    std::vector<std::string>& lines = BigText();
    lines.clear();
    request.Lines = &lines;
    request.LevelCount = 10000;
    request.Position = 1;
    for (int n = 1; n <= 10000; ++n) {
        const std::size_t first = lines.size();
        lines.insert(lines.end(), {"#######", "#.@ $ #", "# $ . #", "#######"});
        CollectionLevelEntry entry{"Level number " + std::to_string(n), first, lines.size(), 7, 4};
        request.Titles.push_back(entry.Title);
        request.Rows.push_back({entry, n % 3 == 0});
    }
    request.SolvedCount = 3333;
    request.Bests = [](int n) { return LevelBests{true, {n, n / 2}, {n + 2, n / 3}}; };
    return request;
}

std::string Text(int id)
{
    return id == 843 ? "No.|Title|Size|Solved|Best by moves|Best by pushes" : std::to_string(id);
}

void BM_GoToDialogOnTenThousandLevels(benchmark::State& state)
{
    TfrmColgoto dialog;
    const TfrmColgoto::Request request = BigRequest();
    dialog.show();
    for (auto _ : state) {
        dialog.Prepare(request, Text);
        for (const QChar ch : QString("number 9999")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(dialog.edtFind, &press);
        }
        QCoreApplication::processEvents();
    }
    dialog.hide();
}
BENCHMARK(BM_GoToDialogOnTenThousandLevels)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quaderon
