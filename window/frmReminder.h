// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class frmReminder;
}

// The announcement panel that lies over the main window for the first seconds of a run.
// It has no behaviour of its own: the main window's timers show it and take it down.
class frmReminder : public QWidget {
    Q_OBJECT

public:
    explicit frmReminder(QWidget* parent = nullptr);
    ~frmReminder() override;

private:
    std::unique_ptr<Ui::frmReminder> ui;
};
