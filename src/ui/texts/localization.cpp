// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/texts/localization.h"

#include "core/game.h"
#include "ui/texts/string_table.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>

#include <cstdlib>

// The resources live in a static library; naming them keeps the linker from dropping them.
static void InitAppResources()
{
    Q_INIT_RESOURCE(app);
}

namespace quaderon {

namespace {

// The names of keys in menus ("Ctrl+N", "Ins") as a German or Spanish keyboard labels them. Qt asks
// translators for them in the context "QShortcut"; one of ours answers in the game's language.
class KeyNameTranslator : public QTranslator {
public:
    void SetLanguage(int offset) { offset_ = offset; }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override
    {
        if (offset_ == LanguageEnglish || !context || !sourceText || qstrcmp(context, "QShortcut") != 0)
            return {};
        static const QHash<QByteArray, std::pair<const char*, const char*>> names = {
            {"Ctrl", {"Strg", "Ctrl"}},
            {"Shift", {"Umschalt", "Mayús"}},
            {"Alt", {"Alt", "Alt"}},
            {"Ins", {"Einfg", "Insert"}},
            {"Del", {"Entf", "Supr"}},
            {"Backspace", {"Rücktaste", "Retroceso"}},
            {"Home", {"Pos1", "Inicio"}},
            {"End", {"Ende", "Fin"}},
            {"PgUp", {"Bild auf", "Re Pág"}},
            {"PgDown", {"Bild ab", "Av Pág"}},
            {"Space", {"Leertaste", "Espacio"}},
            {"Return", {"Eingabe", "Intro"}},
            {"Enter", {"Enter", "Intro"}},
            {"Left", {"Links", "Izquierda"}},
            {"Right", {"Rechts", "Derecha"}},
            {"Up", {"Hoch", "Arriba"}},
            {"Down", {"Runter", "Abajo"}},
        };
        const auto it = names.constFind(QByteArray(sourceText));
        if (it == names.constEnd())
            return {};
        return QString::fromUtf8(offset_ == LanguageGerman ? it->first : it->second);
    }

private:
    int offset_ = LanguageEnglish;
};

void ApplyKeyNames(int offset)
{
    static QPointer<KeyNameTranslator> translator; // goes with the application
    if (!QCoreApplication::instance())
        return;
    if (!translator) {
        translator = new KeyNameTranslator;
        translator->setParent(QCoreApplication::instance());
        QCoreApplication::installTranslator(translator);
    }
    translator->SetLanguage(offset);
}

// Menu bar entries after a separator go to the right end; the separator itself is not drawn.
class RightAlignedMenusStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == QStyle::SH_DrawMenuBarSeparator)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

ComponentKind KindByName(const QString& kind)
{
    if (kind == "label")
        return ComponentKind::Label;
    if (kind == "button")
        return ComponentKind::PushButton;
    if (kind == "panel")
        return ComponentKind::Panel;
    if (kind == "bitmap")
        return ComponentKind::BitmapButton;
    if (kind == "menu")
        return ComponentKind::MenuItem;
    if (kind == "tool")
        return ComponentKind::ToolButton;
    return ComponentKind::None;
}

bool InToolBar(const QAction& action)
{
    for (QObject* owner : action.associatedObjects())
        if (qobject_cast<QToolBar*>(owner) || qobject_cast<QToolButton*>(owner))
            return true;
    return false;
}

void SetCaption(QObject& component, const QString& text)
{
    if (auto* action = qobject_cast<QAction*>(&component))
        action->setText(text);
    else if (auto* menu = qobject_cast<QMenu*>(&component))
        menu->setTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(&component))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(&component))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(&component))
        group->setTitle(text);
    else
        component.setProperty("Caption", text);
}

void SetHint(QObject& component, const QString& text)
{
    if (auto* action = qobject_cast<QAction*>(&component))
        action->setToolTip(text);
    else if (auto* widget = qobject_cast<QWidget*>(&component))
        widget->setToolTip(text);
}

void Localize(QObject& component, const std::function<std::string(int)>& loadText)
{
    bool ok = false;
    const int tag = component.property("Tag").toInt(&ok);
    if (!ok || tag == 0)
        return;
    const QString text = QString::fromStdString(loadText(tag));
    const QString name = component.objectName();
    switch (KindOf(component)) {
    case ComponentKind::Label:
    case ComponentKind::PushButton:
    case ComponentKind::MenuItem: SetCaption(component, text); break;
    case ComponentKind::Panel:
        if (name == "pnlZeit")
            SetHint(component, text); // the clock keeps showing the time
        else
            SetCaption(component, text);
        break;
    case ComponentKind::BitmapButton:
        if (name == "Button1")
            SetCaption(component, text);
        else
            SetHint(component, text);
        break;
    case ComponentKind::ToolButton: SetHint(component, text); break;
    case ComponentKind::None: break;
    }
}

} // namespace

ComponentKind KindOf(const QObject& component)
{
    const QVariant kind = component.property("Kind");
    if (kind.isValid())
        return KindByName(kind.toString());

    const QString name = component.objectName();
    if (auto* action = qobject_cast<const QAction*>(&component))
        return name.startsWith("tbn") || InToolBar(*action) ? ComponentKind::ToolButton
                                                            : ComponentKind::MenuItem;
    if (name.startsWith("lbl"))
        return ComponentKind::Label;
    if (name.startsWith("cmd"))
        return ComponentKind::PushButton;
    if (name.startsWith("pnl"))
        return ComponentKind::Panel;
    if (name.startsWith("bbt"))
        return ComponentKind::BitmapButton;
    if (name.startsWith("mnu") || name.startsWith("pmn") || qobject_cast<const QMenu*>(&component))
        return ComponentKind::MenuItem;
    if (name.startsWith("tbn") || qobject_cast<const QToolButton*>(&component))
        return ComponentKind::ToolButton;
    if (qobject_cast<const QLabel*>(&component))
        return ComponentKind::Label;
    if (qobject_cast<const QPushButton*>(&component))
        return ComponentKind::PushButton;
    if (qobject_cast<const QGroupBox*>(&component))
        return ComponentKind::Panel;
    return ComponentKind::None;
}

void LocalizeComponents(QWidget& form, const std::function<std::string(int)>& loadText)
{
    // The form's children, and actions that belong to its widgets without being their children.
    QList<QObject*> components{&form};
    components += form.findChildren<QObject*>();
    QSet<QObject*> seen(components.begin(), components.end());
    for (int i = 0, n = static_cast<int>(components.size()); i < n; ++i)
        if (auto* widget = qobject_cast<QWidget*>(components[i]))
            for (QAction* action : widget->actions())
                if (!seen.contains(action)) {
                    seen.insert(action);
                    components.push_back(action);
                }
    for (QObject* component : components)
        Localize(*component, loadText);
    NameControls(form, loadText);
}

namespace {

QString WithoutMnemonic(QString text)
{
    // "&&" is a literal ampersand, a single "&" marks the mnemonic.
    text.replace(QLatin1String("&&"), QChar(0xFFFF));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xFFFF), QLatin1Char('&'));
    if (text.startsWith(QLatin1Char(RightAlignMark)))
        text.remove(0, 1);
    return text.simplified();
}

void GiveName(QWidget& widget, const QString& text)
{
    const QString name = WithoutMnemonic(text);
    if (name.isEmpty())
        return;
    const QString given = widget.property("GivenAccessibleName").toString();
    if (!widget.accessibleName().isEmpty() && widget.accessibleName() != given)
        return;
    widget.setAccessibleName(name);
    widget.setProperty("GivenAccessibleName", name);
}

QString PartOf(const std::string& entry, int part)
{
    const QStringList parts = QString::fromStdString(entry).split(QLatin1Char('|'));
    return part >= 0 && part < parts.size() ? parts[part] : QString();
}

} // namespace

void NameControls(QWidget& form, const std::function<std::string(int)>& loadText)
{
    QList<QWidget*> widgets{&form};
    widgets += form.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        bool ok = false;
        const int tag = widget->property("NameTag").toInt(&ok);
        if (ok && tag > 0) {
            const QVariant part = widget->property("NamePart");
            const std::string entry = loadText(tag);
            GiveName(*widget, part.isValid() ? PartOf(entry, part.toInt()) : QString::fromStdString(entry));
            continue;
        }
        if (widget->isWindow()) {
            // A window is read by its title as it stands (the main window's names the level): a name
            // fixed here would keep an old title.
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy()) {
            GiveName(*label->buddy(), label->text());
        } else if (auto* tool = qobject_cast<QToolButton*>(widget)) {
            const QAction* action = tool->defaultAction();
            QString text = action ? action->toolTip() : tool->toolTip();
            if (text.isEmpty())
                text = action ? action->text() : tool->text();
            GiveName(*tool, text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget);
                   button && WithoutMnemonic(button->text()).isEmpty()) {
            GiveName(*button, button->toolTip());
        }
    }
}

void PlaceHelpMenu(QMenuBar& menuBar, QAction& helpMenu)
{
    std::string caption = helpMenu.text().toStdString();
    if (!caption.empty() && caption.front() == RightAlignMark)
        caption.erase(0, 1);
    const std::string marked = RightAlignedCaption(caption);
    helpMenu.setProperty("Caption", QString::fromStdString(marked));
    helpMenu.setText(QString::fromStdString(caption));
    if (marked.empty() || marked.front() != RightAlignMark)
        return;

    if (!dynamic_cast<RightAlignedMenusStyle*>(menuBar.style())) {
        auto* style = new RightAlignedMenusStyle;
        style->setParent(&menuBar);
        menuBar.setStyle(style);
    }
    const QList<QAction*> actions = menuBar.actions();
    const int at = static_cast<int>(actions.indexOf(&helpMenu));
    const bool placed = at > 0 && at == actions.size() - 1 && actions[at - 1]->isSeparator();
    if (placed)
        return;
    for (QAction* action : actions)
        if (action->isSeparator() && action->property("RightAlignMark").toBool())
            menuBar.removeAction(action);
    menuBar.removeAction(&helpMenu);
    QAction* separator = menuBar.addSeparator();
    separator->setProperty("RightAlignMark", true);
    menuBar.addAction(&helpMenu);
}

QIcon FlagIcon(int languageOffset)
{
    static const bool resourcesReady = (InitAppResources(), true);
    (void)resourcesReady;
    switch (ValidLanguageOffset(languageOffset)) {
    case LanguageGerman: return QIcon(":/flags/de.svg");
    case LanguageSpanish: return QIcon(":/flags/es.svg");
    default: return QIcon(":/flags/en.svg");
    }
}

std::string SystemLocaleName()
{
    QString name = QLocale::system().name();
    if (name.isEmpty() || name == "C") {
        const char* lang = std::getenv("LANG");
        return lang ? lang : "";
    }
    return name.toStdString();
}

void ApplyLanguage(Game& game, Texts& texts, const QList<QWidget*>& forms, QMenuBar* menuBar,
                   QAction* helpMenu, bool ownHelpAvailable)
{
    ApplyLanguageTexts(game, texts, ownHelpAvailable);
    ApplyKeyNames(texts.Offset());
    const auto loadText = [&texts](int baseId) { return texts.LoadText(baseId); };
    for (QWidget* form : forms)
        if (form)
            LocalizeComponents(*form, loadText);
    if (menuBar && helpMenu)
        PlaceHelpMenu(*menuBar, *helpMenu);
    ShowCounters(game);
    game.Ui().RefreshRecordsPanel();
}

void SelectLanguage(Game& game, Texts& texts, int languageOffset, QAction* languageMenu,
                    const QList<QWidget*>& forms, QMenuBar* menuBar, QAction* helpMenu, bool ownHelpAvailable)
{
    if (languageMenu)
        languageMenu->setIcon(FlagIcon(languageOffset));
    texts.SetOffset(languageOffset);
    ApplyLanguage(game, texts, forms, menuBar, helpMenu, ownHelpAvailable);
}

} // namespace quaderon
