// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace quaderon {

// What the program was asked to do by its arguments.
struct CommandLineRequest {
    bool Help = false;
    bool Version = false;
    QString Error;     // an unknown option or a missing value: the start fails with this
    QString LevelFile; // the level file named, made absolute; empty when none
};

// Reads the arguments (the first one names the program). The parameters that are no options, joined by
// blanks, name one level file, so an unquoted name with blanks still arrives whole; a relative name is
// taken from `currentFolder`.
CommandLineRequest ParseCommandLine(const QStringList& arguments, const QString& currentFolder);

// The arguments without the options the window system's toolkit takes for itself ("-platform NAME",
// "-style NAME", "-display NAME", "-reverse", ...), so the rest can be checked before a display is opened.
// One that ends the line without its value stays, for ParseCommandLine to name.
QStringList WithoutToolkitOptions(const QStringList& arguments);

// Why no window can be opened, or empty when one may be: without a platform chosen (QT_QPA_PLATFORM,
// "-platform") the toolkit needs an X display or a Wayland one, and aborts without either.
QString MissingDisplayText(const QStringList& arguments, const QString& platform, const QString& display,
                           const QString& waylandDisplay);

QString CommandLineHelpText(const QString& programName);
QString CommandLineVersionText();

// Why a level file named at start cannot be opened ("file: reason"), or empty when it can be read: it must
// exist, be a regular readable file, not be empty or larger than a level file can be, and hold text.
std::string LevelFileProblem(const std::string& path);

} // namespace quaderon
