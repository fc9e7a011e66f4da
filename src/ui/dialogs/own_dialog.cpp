// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs/own_dialog.h"

#include "core/game.h"
#include "ui/texts/string_table.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace quaderon {

namespace {

// Room beside a caption for the button's frame and margins.
constexpr int CaptionPadding = 16;

} // namespace

TfrmOwnDlg::TfrmOwnDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmOwnDlg");
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setTextFormat(Qt::PlainText); // messages may quote level titles and file names
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    const int results[] = {ResultFirst, ResultSecond, ResultThird};
    QPushButton** buttons[] = {&Button1, &Button2, &Button3};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString("Button%1").arg(i + 1));
        button->setFixedSize(ButtonWidth, ButtonHeight);
        const int result = results[i];
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        *buttons[i] = button;
    }
}

void TfrmOwnDlg::Arrange()
{
    setWindowTitle(Title);
    Label1->setText(Text);

    // The label sizes itself to the text; a text without lines still takes no width.
    const QFontMetrics metrics(Label1->font());
    const QStringList lines = Text.split('\n');
    int labelWidth = 0;
    for (const QString& line : lines)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(line));
    const int labelHeight = static_cast<int>(lines.size()) * metrics.lineSpacing();

    // A caption longer than a button ("Copy solution", "Lösung kopieren") widens the buttons rather than
    // being cut off.
    int buttonWidth = ButtonWidth;
    // A third caption without a second is left out, as its button is.
    const QString third = Caption2.isEmpty() ? QString() : Caption3;
    for (const QString& caption : {Caption1, Caption2, third}) {
        const QString shown = QString(caption).remove('&');
        if (!shown.isEmpty())
            buttonWidth =
                std::max(buttonWidth, Button1->fontMetrics().horizontalAdvance(shown) + CaptionPadding);
    }
    int clientWidth = 3 * buttonWidth + 32;
    if (clientWidth - 16 < labelWidth)
        clientWidth = labelWidth + 16;
    Label1->setGeometry((clientWidth - labelWidth) / 2, 12, labelWidth, labelHeight);

    Button1->setText(Caption1);
    Button2->setText(Caption2);
    Button3->setText(Caption3);
    const int clientHeight = labelHeight + ButtonHeight + 36;
    const int top = clientHeight - ButtonHeight - 12;
    setFixedSize(clientWidth, clientHeight);

    for (QPushButton* button : {Button1, Button2, Button3}) {
        button->setFixedSize(buttonWidth, ButtonHeight);
        button->setDefault(false);
        button->setAutoDefault(true);
    }
    if (!Caption2.isEmpty() && !Caption3.isEmpty()) {
        const int middle = (clientWidth - buttonWidth) / 2;
        Button1->move(middle - 8 - buttonWidth, top);
        Button2->move(middle, top);
        Button3->move(middle + buttonWidth + 8, top);
        Button2->show();
        Button3->show();
        cancelButton_ = Button3;
    } else if (!Caption2.isEmpty()) {
        Button1->move(clientWidth / 2 - buttonWidth - 12, top);
        Button2->move(Button1->x() + buttonWidth + 24, top);
        Button2->show();
        Button3->hide();
        cancelButton_ = Button2;
    } else {
        Button1->move((clientWidth - buttonWidth) / 2, top);
        Button2->hide();
        Button3->hide();
        cancelButton_ = Button1;
    }
    Button1->show();
    Button1->setDefault(true);
    Button1->setFocus();
}

int TfrmOwnDlg::Execute()
{
    Arrange();
    // Centred over the window it belongs to, as a modal dialog is.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
        move(owner->geometry().center() - rect().center());
    return exec();
}

void TfrmOwnDlg::reject()
{
    done(ResultThird);
}

void TfrmOwnDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancelButton_ && cancelButton_->isVisible())
            cancelButton_->click();
        else
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowMessageDialog(TfrmOwnDlg& dialog, const Texts& texts, const std::string& text)
{
    dialog.Title = AppTitle;
    dialog.Text = QString::fromStdString(text);
    dialog.Caption1 = QString::fromStdString(texts.LoadText(953));
    dialog.Caption2.clear();
    dialog.Caption3.clear();
    dialog.Execute();
}

int AskDialog(TfrmOwnDlg& dialog, const std::string& text, const std::string& caption1,
              const std::string& caption2, const std::string& caption3, const std::string& title)
{
    dialog.Title = QString::fromStdString(title);
    dialog.Text = QString::fromStdString(text);
    dialog.Caption1 = QString::fromStdString(caption1);
    dialog.Caption2 = QString::fromStdString(caption2);
    dialog.Caption3 = QString::fromStdString(caption3);
    return dialog.Execute();
}

} // namespace quaderon
