// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/dialogs/level_browser_dialog.h"

#include "ui/dialogs/level_browser_paths.h"

#include "levels/level_files.h"

#include "core/text_util.h"
#include "ui/texts/file_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace quaderon {

namespace fs = std::filesystem;
using namespace browser;

namespace {

constexpr int DialogWidth = 463;
constexpr int PictureWidth = PreviewColumns * PreviewTileWidth;
constexpr int PictureHeight = PreviewRows * PreviewTileHeight;
constexpr int HelpLoad = 110;
constexpr int HelpInfo = 120;
constexpr int HelpSave = 130;

struct ColourMark {
    const char* Word; // empty for the black button: no colour line
    QColor Colour;
};
const ColourMark ColourMarks[7] = {
    {"red", QColor(220, 30, 30)},
    {"blue", QColor(30, 60, 220)},
    {"green", QColor(40, 220, 40)},
    {"yellow", QColor(240, 220, 30)},
    {"purple", QColor(150, 40, 170)},
    {"aqua", QColor(40, 210, 220)},
    {"", QColor(0, 0, 0)},
};

QLabel* NewLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QFrame* NewPanel(QWidget* parent, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}

QLineEdit* NewEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// A small green tick before the files the player has solved.
QPixmap SolvedMark()
{
    QPixmap mark(12, 12);
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 150, 60), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(2, 6.5), QPointF(5, 9.5), QPointF(10, 2.5)}));
    return mark;
}

} // namespace

QImage PreviewTileStrip()
{
    QImage strip(PreviewTileWidth, PreviewTileHeight * PreviewTileCount, QImage::Format_RGB32);
    QPainter p(&strip);
    const QColor floor(200, 196, 184), goal(214, 72, 40), box(168, 106, 44), boxEdge(92, 56, 20),
        placed(70, 150, 60), pusher(36, 80, 200), wall(104, 108, 120), wallLight(150, 154, 166),
        solvedWall(58, 128, 78), solvedLight(110, 178, 126);
    auto tile = [&](int k) { return QRect(0, PreviewTileHeight * k, PreviewTileWidth, PreviewTileHeight); };
    auto inner = [&](int k, int margin) { return tile(k).adjusted(margin, margin, -margin, -margin); };
    for (int k = 0; k < PreviewTileCount; ++k)
        p.fillRect(tile(k), floor);
    p.fillRect(inner(1, 2), goal);
    p.fillRect(inner(2, 1), boxEdge);
    p.fillRect(inner(2, 2), box);
    p.fillRect(inner(3, 1), boxEdge);
    p.fillRect(inner(3, 2), placed);
    p.fillRect(inner(4, 1).adjusted(1, 0, -1, 0), pusher);
    p.fillRect(inner(5, 2), goal);
    p.fillRect(inner(5, 1).adjusted(2, 0, -2, 0), pusher);
    p.fillRect(tile(6), wall);
    p.fillRect(QRect(0, PreviewTileHeight * 6, PreviewTileWidth, 1), wallLight);
    p.fillRect(tile(7), solvedWall);
    p.fillRect(QRect(0, PreviewTileHeight * 7, PreviewTileWidth, 1), solvedLight);
    return strip;
}

QImage DrawPreview(const LevelPreview& preview, const QImage& strip)
{
    QImage picture(PictureWidth, PictureHeight, QImage::Format_RGB32);
    QPainter p(&picture);
    if (preview.Columns == PreviewColumns && preview.Rows == PreviewRows) {
        for (int row = 0; row < PreviewRows; ++row)
            for (int col = 0; col < PreviewColumns; ++col) {
                const int k = static_cast<int>(preview.At(col, row));
                p.drawImage(QPoint(col * PreviewTileWidth, row * PreviewTileHeight), strip,
                            QRect(0, k * PreviewTileHeight, PreviewTileWidth, PreviewTileHeight));
            }
        return picture;
    }
    // A bigger board whole: its squares shrunk alike in both directions to whole pixels, each kind scaled
    // once from the strip, the board centred.
    picture.fill(Qt::black);
    const double scale = std::min(double(PictureWidth) / (preview.Columns * PreviewTileWidth),
                                  double(PictureHeight) / (preview.Rows * PreviewTileHeight));
    const int w = std::max(1, int(PreviewTileWidth * scale)), h = std::max(1, int(PreviewTileHeight * scale));
    const int kinds = strip.height() / PreviewTileHeight;
    std::vector<QImage> tiles;
    for (int k = 0; k < kinds; ++k)
        tiles.push_back(strip.copy(0, k * PreviewTileHeight, PreviewTileWidth, PreviewTileHeight)
                            .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const QPoint origin((PictureWidth - w * preview.Columns) / 2, (PictureHeight - h * preview.Rows) / 2);
    for (int row = 0; row < preview.Rows; ++row)
        for (int col = 0; col < preview.Columns; ++col) {
            const int k = static_cast<int>(preview.At(col, row));
            if (k < kinds)
                p.drawImage(origin + QPoint(col * w, row * h), tiles[static_cast<std::size_t>(k)]);
        }
    return picture;
}

TfrmDlg::TfrmDlg(LevelBrowserState& state, std::string& favouriteFolder, BrowserServices services,
                 QWidget* parent)
    : QDialog(parent), state_(state), favouriteFolder_(favouriteFolder), services_(std::move(services)),
      strip_(PreviewTileStrip())
{
    setObjectName("TfrmDlg");
    setSizeGripEnabled(true);

    // Where to look: the places, the folder tree, the filter and the files of the folder.
    browsePane_ = new QFrame(this);
    browsePane_->setObjectName("pnlBrowse");
    dlgDrvbox = new QComboBox(browsePane_);
    dlgDrvbox->setObjectName("dlgDrvbox");
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setReadOnly(true);
    dlgDirbox = new QTreeView(browsePane_);
    dlgDirbox->setObjectName("dlgDirbox");
    dlgDirbox->setModel(folders_);
    for (int column = 1; column < folders_->columnCount(); ++column)
        dlgDirbox->hideColumn(column);
    dlgDirbox->setHeaderHidden(true);
    dlgDirbox->setUniformRowHeights(true);
    dlgDirbox->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    dlgDirbox->header()->setStretchLastSection(false);
    rbtSingle = new QRadioButton(browsePane_);
    rbtSingle->setObjectName("rbtSingle");
    rbtSingle->setChecked(true);
    rbtAll = new QRadioButton(browsePane_);
    rbtAll->setObjectName("rbtAll");
    rbtColl = new QRadioButton(browsePane_);
    rbtColl->setObjectName("rbtColl");
    rbtColl->hide();
    Label2 = NewLabel(browsePane_, "Label2");
    ListBox1 = new QListWidget(browsePane_);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setIconSize(QSize(12, 12));
    solvedIcon_ = QIcon(SolvedMark());
    QPixmap blank(12, 12);
    blank.fill(Qt::transparent);
    noMark_ = QIcon(blank);
    lblFileName = NewLabel(browsePane_, "lblFileName");
    dlgFilename = NewEdit(browsePane_, "dlgFilename");

    auto* filterRow = new QHBoxLayout;
    filterRow->setSpacing(4);
    filterRow->addWidget(rbtSingle);
    filterRow->addWidget(rbtAll);
    filterRow->addStretch(1);
    auto* browseLayout = new QVBoxLayout(browsePane_);
    browseLayout->setContentsMargins(0, 0, 0, 0);
    browseLayout->setSpacing(3);
    browseLayout->addWidget(dlgDrvbox);
    browseLayout->addWidget(dlgDirbox, 1);
    browseLayout->addLayout(filterRow);
    browseLayout->addWidget(Label2);
    browseLayout->addWidget(ListBox1, 1);
    browseLayout->addWidget(lblFileName);
    browseLayout->addWidget(dlgFilename);

    // The picture with its tile strip; the strip itself stays hidden.
    picturePane_ = new QFrame(this);
    picturePane_->setObjectName("pnlPicture");
    imgPrv = NewLabel(picturePane_, "imgPrv");
    imgPrv->setFixedSize(PictureWidth, PictureHeight);
    imgPrvVorlage = NewLabel(this, "imgPrvVorlage");
    imgPrvVorlage->setPixmap(QPixmap::fromImage(strip_));
    imgPrvVorlage->hide();
    ckbPreview = new QCheckBox(picturePane_);
    ckbPreview->setObjectName("ckbPreview");
    ckbPreview->setChecked(true);
    auto* pictureLayout = new QVBoxLayout(picturePane_);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->setSpacing(2);
    pictureLayout->addWidget(imgPrv);
    pictureLayout->addWidget(ckbPreview);

    // The history of the selected file or of the current level.
    Panel3 = NewPanel(this, "Panel3");
    lblPlayer = NewLabel(Panel3, "lblPlayer");
    lblPlayerName = NewLabel(Panel3, "lblPlayerName");
    lblDateNow = NewLabel(Panel3, "lblDateNow");
    lblDate2is = NewLabel(Panel3, "lblDate2is");
    lblScore2m = NewLabel(Panel3, "lblScore2m");
    lblScore2p = NewLabel(Panel3, "lblScore2p");
    lblDate1 = NewLabel(Panel3, "lblDate1");
    lblDate1is = NewLabel(Panel3, "lblDate1is");
    lblScore1m = NewLabel(Panel3, "lblScore1m");
    lblTime1 = NewLabel(Panel3, "lblTime1");
    lblTimeNeeded = NewLabel(Panel3, "lblTimeNeeded");
    QFont bold = lblPlayerName->font();
    bold.setBold(true);
    for (QLabel* value :
         {lblPlayerName, lblDate2is, lblScore2m, lblScore2p, lblDate1is, lblScore1m, lblTimeNeeded})
        value->setFont(bold);
    auto* history = new QGridLayout(Panel3);
    history->setContentsMargins(6, 4, 6, 4);
    history->setHorizontalSpacing(10);
    history->setVerticalSpacing(2);
    history->addWidget(lblPlayer, 0, 0);
    history->addWidget(lblPlayerName, 0, 1, 1, 3);
    history->addWidget(lblDateNow, 1, 0);
    history->addWidget(lblDate2is, 1, 1);
    history->addWidget(lblScore2m, 1, 2);
    history->addWidget(lblScore2p, 1, 3);
    history->addWidget(lblDate1, 2, 0);
    history->addWidget(lblDate1is, 2, 1);
    history->addWidget(lblScore1m, 2, 2);
    history->addWidget(lblTime1, 3, 0);
    history->addWidget(lblTimeNeeded, 3, 1, 1, 3);
    history->setColumnStretch(3, 1);

    pnlFileSolution = NewPanel(this, "pnlFileSolution");
    lblFileSolution = NewLabel(pnlFileSolution, "lblFileSolution");
    lblFileSolutionCounts = NewLabel(pnlFileSolution, "lblFileSolutionCounts");
    lblFileSolutionCounts->setFont(bold);
    btnReplayFileSolution = new QPushButton(pnlFileSolution);
    btnReplayFileSolution->setObjectName("btnReplayFileSolution");
    btnCopyFileSolution = new QPushButton(pnlFileSolution);
    btnCopyFileSolution->setObjectName("btnCopyFileSolution");
    for (QPushButton* button : {btnReplayFileSolution, btnCopyFileSolution})
        button->setAutoDefault(false);
    auto* fileSolution = new QGridLayout(pnlFileSolution);
    fileSolution->setContentsMargins(6, 4, 6, 4);
    fileSolution->setVerticalSpacing(2);
    fileSolution->addWidget(lblFileSolution, 0, 0);
    fileSolution->addWidget(lblFileSolutionCounts, 1, 0);
    fileSolution->addWidget(btnReplayFileSolution, 0, 1, 2, 1);
    fileSolution->addWidget(btnCopyFileSolution, 0, 2, 2, 1);
    fileSolution->setColumnStretch(0, 1);
    connect(btnReplayFileSolution, &QPushButton::clicked, this, [this] {
        fileSolutionChosen_ = true;
        accept();
    });
    connect(btnCopyFileSolution, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(QString::fromStdString(fileSolutionSteps_)); });

    // The level's description, or in load mode the selected file's text laid over it.
    Panel2 = NewPanel(this, "Panel2");
    fieldStack_ = new QStackedWidget(Panel2);
    auto* fields = new QWidget;
    lblTitle = NewLabel(fields, "lblTitle");
    lblAuthor = NewLabel(fields, "lblAuthor");
    lblLimit = NewLabel(fields, "lblLimit");
    lblComment = NewLabel(fields, "lblComment");
    edtTitle = NewEdit(fields, "edtTitle");
    edtAuthor = NewEdit(fields, "edtAuthor");
    edtLimit = NewEdit(fields, "edtLimit");
    memComments = new QPlainTextEdit(fields);
    memComments->setObjectName("memComments");
    // Screen readers name each field by its label.
    lblTitle->setBuddy(edtTitle);
    lblAuthor->setBuddy(edtAuthor);
    lblLimit->setBuddy(edtLimit);
    lblComment->setBuddy(memComments);
    memComments->setLineWrapMode(QPlainTextEdit::NoWrap);
    Panel4 = new QFrame(fields);
    Panel4->setObjectName("Panel4");
    auto* colours = new QHBoxLayout(Panel4);
    colours->setContentsMargins(0, 0, 0, 0);
    colours->setSpacing(2);
    colours->addStretch(1);
    for (int i = 0; i < 7; ++i) {
        auto* button = new QToolButton(Panel4);
        button->setObjectName(QString("SpeedButton%1").arg(i + 1));
        QPixmap glyph(12, 12);
        glyph.fill(ColourMarks[i].Colour);
        button->setIcon(QIcon(glyph));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, i] { ColourClicked(i); });
        colours->addWidget(button);
        SpeedButtons[i] = button;
    }
    auto* fieldGrid = new QGridLayout(fields);
    fieldGrid->setContentsMargins(0, 0, 0, 0);
    fieldGrid->setVerticalSpacing(3);
    fieldGrid->addWidget(lblTitle, 0, 0);
    fieldGrid->addWidget(edtTitle, 0, 1);
    fieldGrid->addWidget(lblAuthor, 1, 0);
    fieldGrid->addWidget(edtAuthor, 1, 1);
    fieldGrid->addWidget(lblLimit, 2, 0);
    fieldGrid->addWidget(edtLimit, 2, 1);
    fieldGrid->addWidget(lblComment, 3, 0, Qt::AlignTop);
    fieldGrid->addWidget(memComments, 3, 1);
    fieldGrid->addWidget(Panel4, 4, 1);
    fieldGrid->setRowStretch(3, 1);
    memLevel = new QPlainTextEdit;
    memLevel->setObjectName("memLevel");
    memLevel->setReadOnly(true);
    memLevel->setLineWrapMode(QPlainTextEdit::NoWrap);
    memLevel->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    fieldStack_->addWidget(fields);
    fieldStack_->addWidget(memLevel);
    auto* panel2Layout = new QVBoxLayout(Panel2);
    panel2Layout->setContentsMargins(6, 4, 6, 4);
    panel2Layout->addWidget(fieldStack_);

    btnSaveLoad = new QPushButton(this);
    btnSaveLoad->setObjectName("btnSaveLoad");
    btnSaveLoad->setDefault(true);
    btnCancelSave = new QPushButton(this);
    btnCancelSave->setObjectName("btnCancelSave");
    btnSaveLoad->setAutoDefault(false);
    btnCancelSave->setAutoDefault(false);
    StatusBar1 = NewLabel(this, "StatusBar1");
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    StatusBar1->setFrameShadow(QFrame::Sunken);
    StatusBar1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StatusBar1->setMinimumWidth(1);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(picturePane_);
    right->addWidget(Panel3);
    right->addWidget(pnlFileSolution);
    right->addWidget(Panel2, 1);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(browsePane_, 1);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSaveLoad);
    buttons->addWidget(btnCancelSave);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->setSpacing(4);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    browsePane_->setMinimumWidth(140);

    // The tree fills in the background: keep the chosen folder in view as its parents arrive.
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this] {
        if (dlgDirbox->currentIndex().isValid())
            ShowCurrentFolder();
    });
    connect(dlgDrvbox, &QComboBox::activated, this,
            [this](int index) { SetFolder(ToPath(dlgDrvbox->itemData(index).toString())); });
    connect(dlgDirbox->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (filling_ || !current.isValid())
                    return;
                folder_ = ToPath(folders_->filePath(current));
                FolderChanged(false);
            });
    connect(rbtSingle, &QRadioButton::clicked, this, &TfrmDlg::FilterChanged);
    connect(rbtAll, &QRadioButton::clicked, this, &TfrmDlg::FilterChanged);
    connect(ListBox1, &QListWidget::itemPressed, this,
            [this](QListWidgetItem* item) { dlgFilename->setText(item->text()); });
    connect(ListBox1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!filling_)
            ItemChosen(item);
    });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        ListBox1->setCurrentItem(item);
        dlgFilename->setText(item->text());
        SaveLoadClicked();
    });
    connect(dlgFilename, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (state_.Mode == BrowserMode::Save)
            StatusBar1->setText(FromPath(JoinFolder(folder_, ToPath(text))));
    });
    connect(ckbPreview, &QCheckBox::toggled, this, &TfrmDlg::PreviewToggled);
    connect(btnSaveLoad, &QPushButton::clicked, this, &TfrmDlg::SaveLoadClicked);
    connect(btnCancelSave, &QPushButton::clicked, this, &QDialog::reject);
}

std::string TfrmDlg::RunLoad(const std::string& playerName, const std::string& solFolder)
{
    PrepareLoad(playerName, solFolder);
    return exec() == QDialog::Accepted ? chosenPath_ : std::string();
}

bool TfrmDlg::RunSave(LevelSaveRequest& request, const std::string& playerName, const std::string& solFolder)
{
    PrepareSave(request, playerName, solFolder);
    if (exec() != QDialog::Accepted)
        return false;
    TakeSaveFields(request);
    return true;
}

bool TfrmDlg::RunInfo(const LevelInfoTexts& info)
{
    PrepareInfo(info);
    exec();
    return fileSolutionChosen_;
}

void TfrmDlg::Open(BrowserMode mode)
{
    state_.Mode = mode;
    state_.PreviewWallTile = PreviewTile::Wall;
    chosenPath_.clear();
    setCursor(Qt::ArrowCursor);

    // Captions in the current language.
    const std::pair<QLabel*, int> labels[] = {{lblFileName, 986}, {lblPlayer, 974}, {lblDateNow, 976},
                                              {lblDate1, 975},    {lblTime1, 977},  {lblTitle, 936},
                                              {lblAuthor, 901},   {lblLimit, 937},  {lblComment, 938}};
    for (const auto& [label, id] : labels)
        label->setText(TextFromBytes(Text(id)));
    const std::pair<QAbstractButton*, int> buttons[] = {
        {rbtSingle, 939}, {rbtAll, 941}, {ckbPreview, 935}, {btnCancelSave, 942}};
    for (const auto& [button, id] : buttons)
        button->setText(TextFromBytes(Text(id)));
    // Names for screen readers: the folder tree, the file list, the file's text and the name field.
    const QStringList names = TextFromBytes(Text(820)).split(QLatin1Char('|'));
    dlgDirbox->setAccessibleName(names.value(0));
    ListBox1->setAccessibleName(names.value(1));
    memLevel->setAccessibleName(names.value(2));
    dlgFilename->setAccessibleName(lblFileName->text().remove(QLatin1Char(':')).trimmed());

    const bool browsing = mode != BrowserMode::Info;
    browsePane_->setVisible(browsing);
    picturePane_->setVisible(browsing);
    ckbPreview->setVisible(mode == BrowserMode::Load);
    btnSaveLoad->setVisible(browsing);
    StatusBar1->setVisible(browsing);
    Panel3->setVisible(mode != BrowserMode::Save);
    pnlFileSolution->setVisible(false);
    fileSolutionSteps_.clear();
    fileSolutionChosen_ = false;
    Panel4->setVisible(mode == BrowserMode::Save);
    fieldStack_->setCurrentIndex(mode == BrowserMode::Load ? 1 : 0);
    lblPlayerName->setText(TextFromBytes(playerName_));
    for (QLineEdit* edit : {edtTitle, edtAuthor, edtLimit})
        edit->clear();
    memComments->clear();
    memLevel->clear();
    StatusBar1->clear();
    dlgFilename->setPalette(QPalette()); // grey only for an unsaved level in save mode
    ListBox1->setStyleSheet(mode == BrowserMode::Save ? "QListWidget { color: gray; }" : QString());

    if (browsing) {
        // A new opening lists the folder afresh.
        const fs::path path(state_.BrowserPath);
        std::error_code ec;
        const bool isFolder = fs::is_directory(path, ec);
        std::string folder = isFolder ? path.string() : path.parent_path().string();
        if (folder.empty() || !fs::is_directory(folder, ec))
            folder = QDir::homePath().toStdString();
        dlgFilename->setText(isFolder ? QString() : FromPath(path.filename().string()));
        state_.LastFolderSeen.clear();
        SetFolder(folder);
    }
    const int width = browsing ? DialogWidth : 0;
    adjustSize();
    if (browsing) {
        resize(std::max(width, sizeHint().width()), std::max(height(), sizeHint().height()));
        if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
}

void TfrmDlg::PrepareLoad(const std::string& playerName, const std::string& solFolder)
{
    playerName_ = playerName;
    solFolder_ = solFolder;
    fieldsEditable_ = false;
    setWindowTitle(TextFromBytes(Text(945)));
    Open(BrowserMode::Load);
    btnSaveLoad->setText(TextFromBytes(Text(945)));
    SelectName(dlgFilename->text(), true);
    if (!ListBox1->currentItem())
        ClearPreview();
}

void TfrmDlg::PrepareSave(const LevelSaveRequest& request, const std::string& playerName,
                          const std::string& solFolder)
{
    playerName_ = playerName;
    solFolder_ = solFolder;
    fieldsEditable_ = request.FieldsEditable;
    state_.BrowserPath = JoinFolder(request.Folder, request.FileName);
    Open(BrowserMode::Save);
    setWindowTitle(TextFromBytes(Text(943)));
    btnSaveLoad->setText(TextFromBytes(Text(943)));
    dlgFilename->setText(FromPath(request.FileName));
    // A level changed in the editor and not saved yet: its name in grey.
    QPalette palette = dlgFilename->palette();
    palette.setColor(QPalette::Text,
                     request.FieldsEditable ? QColor(Qt::gray) : QPalette().color(QPalette::Text));
    dlgFilename->setPalette(palette);
    edtTitle->setText(TextFromBytes(request.Title));
    edtAuthor->setText(TextFromBytes(request.Author));
    edtLimit->setText(TextFromBytes(request.Limit));
    memComments->setPlainText(Joined(request.CommentLines));
    for (QLineEdit* edit : {edtTitle, edtAuthor, edtLimit})
        edit->setReadOnly(!request.FieldsEditable);
    memComments->setReadOnly(!request.FieldsEditable);
    Panel4->setEnabled(request.FieldsEditable);
    SelectName(dlgFilename->text(), false);
    ShowPicture(BuildPreview(request.LevelText, "level.xsb", PreviewTile::Wall));
    StatusBar1->setText(FromPath(state_.BrowserPath));
    dlgFilename->setFocus();
}

void TfrmDlg::PrepareInfo(const LevelInfoTexts& info)
{
    playerName_ = info.PlayerName;
    Open(BrowserMode::Info);
    setWindowTitle(TextFromBytes(Text(984)));
    btnCancelSave->setText(TextFromBytes(Text(953)).remove('&'));
    edtTitle->setText(TextFromBytes(info.Title));
    edtAuthor->setText(TextFromBytes(info.Author));
    edtLimit->setText(TextFromBytes(info.Limit));
    memComments->setPlainText(Joined(info.Comments));
    for (QLineEdit* edit : {edtTitle, edtAuthor, edtLimit})
        edit->setReadOnly(true);
    memComments->setReadOnly(true);
    ShowHistory(info);
    fileSolutionSteps_ = info.FileSolutionSteps;
    pnlFileSolution->setVisible(!info.FileSolution.empty());
    lblFileSolution->setText(TextFromBytes(Text(860) + ":"));
    lblFileSolutionCounts->setText(TextFromBytes(info.FileSolution));
    btnReplayFileSolution->setText(TextFromBytes(Text(862)));
    btnCopyFileSolution->setText(TextFromBytes(Text(841)));
    for (QPushButton* button : {btnReplayFileSolution, btnCopyFileSolution})
        button->setEnabled(!fileSolutionSteps_.empty());
    adjustSize();
    btnCancelSave->setFocus();
}

void TfrmDlg::SaveLoadClicked()
{
    if (state_.Mode == BrowserMode::Load) {
        if (!ListBox1->currentItem())
            return; // nothing chosen: the dialog stays open
        chosenPath_ = JoinFolder(folder_, SelectedName());
        state_.BrowserPath = chosenPath_;
        accept();
    } else if (state_.Mode == BrowserMode::Save) {
        if (CheckSave())
            accept();
    }
}

bool TfrmDlg::CheckSave()
{
    const std::string name = CompleteSaveName(ToPath(dlgFilename->text()));
    if (name.empty()) {
        dlgFilename->setFocus();
        return false;
    }
    dlgFilename->setText(FromPath(name));
    const std::string full = JoinFolder(folder_, name);
    StatusBar1->setText(FromPath(full));
    std::error_code ec;
    if (fs::exists(full, ec) && services_.Confirm(full + " " + Text(946)) != 1)
        return false;
    chosenPath_ = full;
    state_.BrowserPath = full;
    return true;
}

void TfrmDlg::TakeSaveFields(LevelSaveRequest& request) const
{
    request.Folder = folder_;
    request.FileName = ToPath(dlgFilename->text());
    request.Title = edtTitle->text().toStdString();
    request.Author = edtAuthor->text().toStdString();
    request.Limit = edtLimit->text().toStdString();
    request.CommentLines.clear();
    const QString text = memComments->toPlainText();
    if (!text.isEmpty())
        for (const QString& line : text.split('\n'))
            request.CommentLines.push_back(line.toStdString());
}

void TfrmDlg::ColourClicked(int index)
{
    if (state_.Mode != BrowserMode::Save)
        return;
    std::vector<std::string> lines;
    const QString text = memComments->toPlainText();
    if (!text.isEmpty())
        for (const QString& line : text.split('\n'))
            lines.push_back(line.toStdString());
    SetColourMark(lines, ColourMarks[index].Word);
    memComments->setPlainText(Joined(lines));
}

void TfrmDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        services_.Help(state_.Mode == BrowserMode::Load   ? HelpLoad
                       : state_.Mode == BrowserMode::Save ? HelpSave
                                                          : HelpInfo);
        return;
    }
    // Ctrl+I opens the level info and closes it again.
    if (state_.Mode == BrowserMode::Info && event->key() == Qt::Key_I &&
        event->modifiers() == Qt::ControlModifier) {
        reject();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        state_.Mode != BrowserMode::Info) {
        SaveLoadClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmDlg::contextMenuEvent(QContextMenuEvent* event)
{
    if (state_.Mode == BrowserMode::Info)
        return;
    QMenu pmnSaveLoad(this);
    pmnSaveLoad.setObjectName("pmnSaveLoad");
    if (!favouriteFolder_.empty()) {
        QAction* go =
            pmnSaveLoad.addAction(TextFromBytes(Text(985)) + " (" + FromPath(favouriteFolder_) + ")");
        go->setObjectName("pmnDlgGotoFavDir");
        connect(go, &QAction::triggered, this, [this] { SetFolder(favouriteFolder_); });
        pmnSaveLoad.addSeparator();
    }
    QAction* set = pmnSaveLoad.addAction(TextFromBytes(Text(958)));
    set->setObjectName("pmnDlgSetFavDir");
    connect(set, &QAction::triggered, this, [this] { favouriteFolder_ = folder_; });
    pmnSaveLoad.exec(event->globalPos());
}

void TfrmDlg::done(int result)
{
    // The next opening lists its folder afresh.
    state_.LastFolderSeen.clear();
    QDialog::done(result);
}

} // namespace quaderon
