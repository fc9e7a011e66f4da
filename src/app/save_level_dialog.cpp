#include "app/save_level_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace quaderon {

SaveLevelDialog::SaveLevelDialog(std::function<std::string(int)> loadText,
                                 std::function<int(const std::string&)> ask, QWidget* parent)
    : QDialog(parent), loadText_(std::move(loadText)), ask_(std::move(ask))
{
    setObjectName("dlgSaveLevel");
    setWindowTitle(QString::fromStdString(loadText_(70)));
    auto* fields = new QFormLayout;
    folder_ = new QLineEdit;
    auto* browse = new QPushButton("...");
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_);
    folderRow->addWidget(browse);
    fileName_ = new QLineEdit;
    title_ = new QLineEdit;
    author_ = new QLineEdit;
    limit_ = new QLineEdit;
    comments_ = new QPlainTextEdit;
    comments_->setMaximumHeight(90);
    fields->addRow("Folder", folderRow);
    fields->addRow("File", fileName_);
    fields->addRow(QString::fromStdString(loadText_(936)), title_);
    fields->addRow(QString::fromStdString(loadText_(901)), author_);
    fields->addRow(QString::fromStdString(loadText_(937)), limit_);
    fields->addRow(QString::fromStdString(loadText_(938)), comments_);

    picture_ = new QLabel;
    QFont mono("DejaVu Sans Mono");
    mono.setStyleHint(QFont::Monospace);
    picture_->setFont(mono);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setMinimumWidth(220);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Accept())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QString(), folder_->text());
        if (!folder.isEmpty())
            folder_->setText(folder);
    });

    auto* columns = new QHBoxLayout;
    columns->addLayout(fields, 1);
    columns->addWidget(picture_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
}

QString SaveLevelDialog::CheckedFileName(const QString& name)
{
    QString file = name.trimmed();
    if (file.isEmpty() || file.contains('*') || file.contains('/'))
        return {};
    if (!file.contains('.'))
        file += ".xsb";
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != "xsb" && suffix != "xsc" && suffix != "xsx")
        return {};
    return file;
}

bool SaveLevelDialog::Accept()
{
    const QString file = CheckedFileName(fileName_->text());
    if (file.isEmpty() || folder_->text().trimmed().isEmpty()) {
        fileName_->setFocus();
        return false;
    }
    fileName_->setText(file);
    const QString path = QDir(folder_->text()).filePath(file);
    if (QFileInfo::exists(path) && ask_(path.toStdString() + " " + loadText_(946)) != 1)
        return false;
    return true;
}

bool SaveLevelDialog::Run(LevelSaveRequest& request)
{
    folder_->setText(QString::fromStdString(request.Folder));
    fileName_->setText(QString::fromStdString(request.FileName));
    QPalette palette = fileName_->palette();
    palette.setColor(QPalette::Text, request.FieldsEditable ? Qt::gray : palette.color(QPalette::WindowText));
    fileName_->setPalette(palette);
    title_->setText(QString::fromStdString(request.Title));
    author_->setText(QString::fromStdString(request.Author));
    limit_->setText(QString::fromStdString(request.Limit));
    QStringList comments;
    for (const auto& line : request.CommentLines)
        comments << QString::fromStdString(line);
    comments_->setPlainText(comments.join('\n'));
    QStringList rows;
    for (const auto& row : request.LevelText)
        rows << QString::fromStdString(row);
    picture_->setText(rows.join('\n'));

    if (exec() != QDialog::Accepted)
        return false;
    request.Folder = folder_->text().toStdString();
    request.FileName = fileName_->text().toStdString();
    request.Title = title_->text().toStdString();
    request.Author = author_->text().toStdString();
    request.Limit = limit_->text().toStdString();
    request.CommentLines.clear();
    const QString text = comments_->toPlainText();
    if (!text.isEmpty())
        for (const QString& line : text.split('\n'))
            request.CommentLines.push_back(line.toStdString());
    return true;
}

} // namespace quaderon
