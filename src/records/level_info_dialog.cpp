#include "records/level_info_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quaderon {

TfrmLevelInfo::TfrmLevelInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmLevelInfo");
}

void TfrmLevelInfo::Show(const LevelInfoTexts& info, const std::function<std::string(int)>& loadText)
{
    delete layout();
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    auto text = [&](int id) { return QString::fromStdString(loadText(id)); };
    auto value = [](const std::string& s) {
        auto* label = new QLabel(QString::fromStdString(s));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    auto field = [](const std::string& s) {
        auto* edit = new QLineEdit(QString::fromStdString(s));
        edit->setReadOnly(true);
        return edit;
    };
    auto* form = new QFormLayout;
    form->addRow(text(974), value(info.PlayerName));
    form->addRow(text(976), value(info.BestDate + "    " + info.BestByMoves + "  /  " + info.BestByPushes));
    form->addRow(text(975), value(info.FirstDate + "    " + info.FirstScore));
    form->addRow(text(977), value(info.TimeNeeded));
    form->addRow(text(936), field(info.Title));
    form->addRow(text(901), field(info.Author));
    form->addRow(text(937), field(info.Limit));
    auto* comments = new QPlainTextEdit;
    comments->setReadOnly(true);
    QStringList lines;
    for (const auto& line : info.Comments)
        lines << QString::fromStdString(line);
    comments->setPlainText(lines.join('\n'));
    comments->setMaximumHeight(80);
    form->addRow(text(938), comments);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setWindowTitle(text(984));
    exec();
}

void TfrmLevelInfo::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+I opens the dialog and closes it again.
    if (event->key() == Qt::Key_I && event->modifiers() == Qt::ControlModifier) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quaderon
