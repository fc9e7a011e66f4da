// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/platform/command_line.h"

#include "levels/level_files.h"

#include <QCommandLineParser>
#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace quaderon {

namespace {

// The parser with the program's options; QCommandLineParser needs no application object for this.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{"h", "help"}, "Show this help and end."};
    QCommandLineOption version{{"v", "version"}, "Show the version and end."};
    // Handled before the window system starts; listed here for the help text.
    QCommandLineOption solve{"solve",
                             "Solve the levels of FILE and end: a line per level, its number, a tab and the "
                             "steps (or why there are none). Needs no display.",
                             "FILE"};
    QCommandLineOption level{"level", "With --solve: only level N.", "N"};
    QCommandLineOption seconds{"seconds", "With --solve: the time for each level (10).", "S"};
    QCommandLineOption memory{"memory", "With --solve: mebibytes for each level's search (512).", "MIB"};
    QCommandLineOption threads{"threads", "With --solve: threads for the search (one per core).", "N"};

    Parser()
    {
        parser.setApplicationDescription(
            "Quaderon, the box-pushing puzzle game.\n\n"
            "Settings, records and positions are kept in $QUADERON_HOME when it is set; otherwise in the\n"
            "program's own folder when that holds QUADERON.INI or a file named \"portable\"; otherwise in\n"
            "~/.local/share/quaderon.");
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(solve);
        parser.addOption(level);
        parser.addOption(seconds);
        parser.addOption(memory);
        parser.addOption(threads);
        parser.addPositionalArgument("file", "A level file or collection to open (.xsb, .xsc, .sok, .txt).",
                                     "[file]");
    }
};

// What the toolkit takes out of the line for itself (QGuiApplication, QApplication, the X11 platform).
enum class ToolkitOption { None, WithValue, Alone };

ToolkitOption ToolkitOptionKind(const QString& argument)
{
    // The first list takes a value, as "-style fusion" or "-style=fusion".
    static const QStringList withValue = {"platform",        "platformpluginpath",
                                          "platformtheme",   "plugin",
                                          "qwindowgeometry", "qwindowtitle",
                                          "qwindowicon",     "geometry",
                                          "title",           "icon",
                                          "display",         "name",
                                          "session",         "style",
                                          "stylesheet",      "qmljsdebugger"};
    static const QStringList alone = {"reverse", "testability", "widgetcount", "nograb", "dograb", "sync"};
    if (!argument.startsWith('-') || argument.size() < 2 || argument == "--")
        return ToolkitOption::None;
    QString name = argument.mid(argument.startsWith("--") ? 2 : 1);
    const qsizetype equals = name.indexOf('=');
    if (equals >= 0) {
        name.truncate(equals);
        // "-style=fusion" brings its value; "-reverse=yes" is no toolkit option.
        return withValue.contains(name) ? ToolkitOption::Alone : ToolkitOption::None;
    }
    if (withValue.contains(name))
        return ToolkitOption::WithValue;
    return alone.contains(name) ? ToolkitOption::Alone : ToolkitOption::None;
}

} // namespace

CommandLineRequest ParseCommandLine(const QStringList& arguments, const QString& currentFolder)
{
    Parser p;
    CommandLineRequest request;
    // A toolkit option left without its value would stop the toolkit later, with a display needed first.
    if (arguments.size() > 1 && ToolkitOptionKind(arguments.back()) == ToolkitOption::WithValue &&
        !arguments.mid(1).contains("--")) {
        request.Error = QStringLiteral("Missing value after '%1'.").arg(arguments.back());
        return request;
    }
    const bool parsed = p.parser.parse(arguments);
    // Help and version win over anything else on the line, as the reader of a mistyped line expects.
    request.Help = p.parser.isSet(p.help);
    request.Version = p.parser.isSet(p.version);
    if (!parsed) {
        request.Error = p.parser.errorText();
        return request;
    }
    // Without --solve (which is handled before this reader) its companions have nothing to do.
    for (const QCommandLineOption* option : {&p.level, &p.seconds, &p.memory, &p.threads}) {
        if (p.parser.isSet(*option)) {
            request.Error = QStringLiteral("--%1 goes with --solve FILE.").arg(option->names().constFirst());
            return request;
        }
    }
    const QString name = p.parser.positionalArguments().join(' ');
    if (!name.isEmpty())
        request.LevelFile = QDir::cleanPath(QDir(currentFolder).absoluteFilePath(name));
    return request;
}

QStringList WithoutToolkitOptions(const QStringList& arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (i == 0 || !argument.startsWith('-') || argument.size() < 2) {
            kept << argument;
            continue;
        }
        if (argument == "--") { // the rest are file names
            kept << arguments.mid(i);
            break;
        }
        switch (ToolkitOptionKind(argument)) {
        case ToolkitOption::WithValue:
            if (i + 1 == arguments.size())
                kept << argument; // its value is missing: the reader says so
            ++i;
            break;
        case ToolkitOption::Alone: break;
        case ToolkitOption::None: kept << argument; break;
        }
    }
    return kept;
}

QString MissingDisplayText(const QStringList& arguments, const QString& platform, const QString& display,
                           const QString& waylandDisplay)
{
    if (!platform.isEmpty() || !display.isEmpty() || !waylandDisplay.isEmpty())
        return {};
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != "--"; ++i) {
        QString name = arguments[i];
        name.remove(0, name.startsWith("--") ? 2 : 1);
        if (const qsizetype equals = name.indexOf('='); equals >= 0)
            name.truncate(equals);
        if (ToolkitOptionKind(arguments[i]) != ToolkitOption::None &&
            (name == "platform" || name == "display"))
            return {};
    }
    return QStringLiteral("No display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set).");
}

QString CommandLineHelpText(const QString& programName)
{
    Parser p;
    // The parser names the program after the running application; without one it is given here.
    QString text = p.parser.helpText();
    const QString usage = "Usage: ";
    if (text.startsWith(usage)) {
        const qsizetype end = text.indexOf(' ', usage.size());
        text.replace(usage.size(), end - usage.size(), programName);
    }
    return text;
}

QString CommandLineVersionText()
{
    return QStringLiteral("Quaderon " QUADERON_VERSION "\n");
}

std::string LevelFileProblem(const std::string& path)
{
    namespace fs = std::filesystem;
    const auto fail = [&path](const std::string& reason) { return path + ": " + reason; };
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A folder on the way that may not be searched is no missing file.
    if (ec && ec.value() != ENOENT && ec.value() != ENOTDIR)
        return fail(std::strerror(ec.value()));
    if (!fs::exists(status))
        return fail(std::strerror(ENOENT));
    if (fs::is_directory(status))
        return fail(std::strerror(EISDIR));
    // A pipe or a device could block the start or never end.
    if (!fs::is_regular_file(status))
        return fail("not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > MaxLevelFileBytes)
        return fail(std::string(std::strerror(EFBIG)) + " (" + std::to_string(size >> 20) +
                    " MB; a level file has at most " + std::to_string(MaxLevelFileBytes >> 20) + " MB)");
    // The same test as every other way of opening a level file.
    std::vector<std::string> lines;
    std::string error;
    if (!ReadLevelFileLines(path, lines, error))
        return error;
    return {};
}

} // namespace quaderon
