// SPDX-License-Identifier: AGPL-3.0-or-later
// Zorvane: the Chinese natal chart of eight characters (BaZi).
#include <QApplication>
#include <QIcon>

#include "Form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // No organisation: the program keeps no settings anywhere.
    QApplication::setApplicationName(QStringLiteral("Zorvane"));
    QApplication::setOrganizationName(QString());
    QIcon icon;
    for (int size : {16, 32, 48}) icon.addFile(QStringLiteral(":/images/icon-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    Form1 form;
    form.show();
    return QApplication::exec();
}
