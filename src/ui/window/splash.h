// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace quaderon {

// Places a top-level window of `size` (frame included) in the middle of its screen's work area.
void CentreOnScreen(QWidget& window, const QSize& size);

// The state all splash windows share over a run.
struct SplashState {
    static inline bool SplashVisible = false;
    static inline bool StartupInProgress = true;
    static inline int SplashDeactivations = 0;
};

// The splash window: shown while the main window is made, and again as the About window.
class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    // webHost: shown on the web label; a click on that label opens the program's web site.
    explicit TfrmSplash(const QString& webHost, QWidget* parent = nullptr);

    // The About window closes itself after this many milliseconds.
    void CloseAfter(int milliseconds);
    // "Version 3.4" from the four-part version.
    static QString VersionCaption(const QString& versionText);
    // The web host from the second line of quaderon.url in the program folder, or the default.
    static QString WebHost(const QString& programFolder);
    static QString DefaultWebHost();
    QLabel* Label(const char* name) const;
    // Asks every splash window to close (the main window's Timer2, and any key in the main window).
    static void CloseAll();

public slots:
    void CloseSplash();

signals:
    void WebLabelClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage picture_;
    QTimer tmrSplash_;
    bool closing_ = false;
};

} // namespace quaderon
