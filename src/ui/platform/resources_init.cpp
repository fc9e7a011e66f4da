// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QtGlobal>

// Resources compiled into a static library are registered only when something refers to them.
void QuaderonInitResources()
{
    Q_INIT_RESOURCE(app);
    Q_INIT_RESOURCE(artwork);
    Q_INIT_RESOURCE(sounds);
    Q_INIT_RESOURCE(help);
}
