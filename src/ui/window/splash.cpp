// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window/splash.h"

#include "core/game.h"
#include "levels/builtin_levels.h"
#include "ui/platform/web_links.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScreen>
#include <QTextStream>
#include <QVBoxLayout>

namespace quaderon {

namespace {

constexpr int Width = 200;
constexpr int Height = 350;

// Our own splash picture: a warm gradient, a crate and the game's name.
QImage DrawPicture()
{
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, Height);
    sky.setColorAt(0, QColor(46, 64, 104));
    sky.setColorAt(1, QColor(22, 30, 52));
    p.fillRect(image.rect(), sky);
    QImage icon(":/images/quaderon.png");
    if (!icon.isNull())
        p.drawImage(QRect(36, 40, 128, 128), icon);
    QFont title("Arial");
    title.setPixelSize(30);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 214, 102));
    p.drawText(QRect(0, 175, Width, 40), Qt::AlignCenter, "Quaderon");
    return image;
}

} // namespace

void CentreOnScreen(QWidget& window, const QSize& size)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

TfrmSplash::TfrmSplash(const QString& webHost, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(DrawPicture())
{
    setObjectName("frmSplash");
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Width, Height);
    // Also as the About window: a window manager may place new windows anywhere.
    CentreOnScreen(*this, size());
    // The picture's rounded corners.
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(6, 4, Width - 3, Height - 2), 8, 8);
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));
    SplashState::SplashVisible = true;

    const QColor textColour = picture_.pixelColor(100, 150);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    struct LabelLayout {
        const char* name;
        int height;
        int pixelSize;
        bool bold;
        bool italic;
    };
    for (const LabelLayout& shape :
         {LabelLayout{"Label1", 23, 19, true, true}, LabelLayout{"Label4", 12, 9, false, false},
          LabelLayout{"Label5", 28, 11, true, false}, LabelLayout{"Label2", 14, 11, false, false},
          LabelLayout{"Label3", 14, 11, true, false}, LabelLayout{"Label6", 19, 11, false, false}}) {
        auto* label = new QLabel(this);
        label->setObjectName(shape.name);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        label->setFixedHeight(shape.height);
        QFont font("Arial");
        font.setPixelSize(shape.pixelSize);
        font.setBold(shape.bold);
        font.setItalic(shape.italic);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
                         textColour.lightness() < 80 ? QColor(240, 240, 240) : textColour);
        label->setPalette(palette);
        label->installEventFilter(this);
        layout->addWidget(label);
    }
    Label("Label1")->setText(VersionCaption(QStringLiteral(QUADERON_VERSION)));
    Label("Label4")->setText("Made with care for patient movers");
    Label("Label5")->setText("Code and Graphics:\r\nThe Quaderon team, 2026");
    Label("Label2")->setText(
        QString("Levels: ") +
        QString::fromUtf8(LevelAuthors[4].Name.data(), static_cast<int>(LevelAuthors[4].Name.size())));
    Label("Label3")->setText("Visit " + webHost + " ...");
    Label("Label3")->setToolTip("Click here to go to the Quaderon website");
    Label("Label3")->setCursor(Qt::DragMoveCursor);

    tmrSplash_.setSingleShot(true);
    tmrSplash_.setInterval(10000);
    connect(&tmrSplash_, &QTimer::timeout, this, &TfrmSplash::CloseSplash);
}

QLabel* TfrmSplash::Label(const char* name) const
{
    return findChild<QLabel*>(name);
}

QString TfrmSplash::VersionCaption(const QString& versionText)
{
    const int second = versionText.indexOf('.', versionText.indexOf('.') + 1);
    return "Version " + (second < 0 ? versionText : versionText.left(second));
}

QString TfrmSplash::DefaultWebHost()
{
    return QString::fromLatin1(quaderon::DefaultWebHost);
}

QString TfrmSplash::WebHost(const QString& programFolder)
{
    return QString::fromStdString(ReadWebHost(programFolder.toStdString()));
}

void TfrmSplash::CloseAll()
{
    if (!SplashState::SplashVisible)
        return;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* splash = qobject_cast<TfrmSplash*>(widget))
            splash->CloseSplash();
    QCoreApplication::processEvents();
}

void TfrmSplash::CloseAfter(int milliseconds)
{
    tmrSplash_.setInterval(milliseconds);
    tmrSplash_.start();
}

void TfrmSplash::CloseSplash()
{
    if (closing_)
        return;
    closing_ = true;
    SplashState::SplashVisible = false;
    tmrSplash_.stop();
    hide();
    deleteLater();
}

void TfrmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, picture_);
    // Three small flags for the three languages.
    for (auto [x, flag] : {std::pair{135, ":/flags/de.svg"}, std::pair{155, ":/flags/en.svg"},
                           std::pair{175, ":/flags/es.svg"}}) {
        QPixmap pixmap = QIcon(flag).pixmap(16, 13);
        if (!pixmap.isNull())
            p.drawPixmap(x, 214, pixmap);
    }
}

void TfrmSplash::mousePressEvent(QMouseEvent*)
{
    CloseSplash();
}

void TfrmSplash::keyPressEvent(QKeyEvent*)
{
    if (!SplashState::StartupInProgress)
        CloseSplash();
}

void TfrmSplash::keyReleaseEvent(QKeyEvent*)
{
    if (!SplashState::StartupInProgress)
        CloseSplash();
}

void TfrmSplash::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) {
        // The first loss of focus in a run is forgiven.
        if (++SplashState::SplashDeactivations >= 2) {
            SplashState::SplashDeactivations = 1;
            CloseSplash();
        }
    }
}

bool TfrmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QString name = watched->objectName();
        if (name == "Label3")
            emit WebLabelClicked();
        else if (name != "Label6")
            CloseSplash();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quaderon
