// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/texts/help_window.h"

#include "core/game.h"
#include "ui/texts/string_table.h"

#include <QFile>
#include <QKeyEvent>

namespace quaderon {

HelpWindow::HelpWindow(QWidget* parent) : QTextBrowser(parent)
{
    setWindowFlag(Qt::Window);
    setObjectName("frmHelp");
    setOpenExternalLinks(false);
    resize(560, 520);
}

QString HelpWindow::TopicResource(const std::string& helpFile, int context)
{
    switch (context) {
    case 110:
    case 120:
    case 130: break;
    default: context = 0; break;
    }
    const char* folder = helpFile == GermanHelpFile ? "de" : helpFile == SpanishHelpFile ? "es" : "en";
    const QString topic = QString(":/help/%1/%2.html").arg(folder).arg(context);
    return QFile::exists(topic) ? topic : QString(":/help/en/%1.html").arg(context);
}

bool HelpWindow::HasOwnHelp(int languageOffset)
{
    const char* folder = languageOffset == LanguageGerman    ? "de"
                         : languageOffset == LanguageSpanish ? "es"
                                                             : "en";
    return QFile::exists(QString(":/help/%1/0.html").arg(folder));
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

void HelpWindow::ShowTopic(const std::string& helpFile, int context)
{
    QFile file(TopicResource(helpFile, context));
    if (file.open(QIODevice::ReadOnly))
        setHtml(QString::fromUtf8(file.readAll()));
    setWindowTitle(QString(AppTitle));
    show();
    raise();
    activateWindow();
}

} // namespace quaderon
