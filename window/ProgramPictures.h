// SPDX-License-Identifier: AGPL-3.0-or-later
// The program's own pictures that several windows carry: its icon and its logo.
#pragma once

#include <QIcon>

class QLabel;

// The four-cylinder icon at every size drawn.
QIcon ProgramIcon();

// Puts the logo into a picture box that sizes itself to its picture, border included.
void ShowLogo(QLabel* box);
