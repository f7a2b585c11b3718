// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ProgramPictures.h"

#include <QLabel>
#include <QPixmap>

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) icon.addFile(QStringLiteral(":/images/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

void ShowLogo(QLabel* box) {
    const QPixmap logo(QStringLiteral(":/images/logo.png"));
    if (logo.isNull()) return;
    box->setPixmap(logo);
    const int border = 2 * box->frameWidth();
    box->resize(logo.width() + border, logo.height() + border);
}
