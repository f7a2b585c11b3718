// SPDX-License-Identifier: AGPL-3.0-or-later
// The store of symbol pictures: every stem and branch picture decoded once at start-up and
// handed out by array and element, never shown itself.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

#include <array>
#include <cstdint>

class frmStem : public QObject {
    Q_OBJECT

public:
    static constexpr int StemPictures = 10;
    // Branch j captioned with its element at j, with its animal at j + 12.
    static constexpr int BranchPictures = 24;

    explicit frmStem(QObject* parent = nullptr);

    // The picture of stem i; an empty picture outside 0..9.
    const QPixmap& Picture1(std::int16_t i) const;
    // Element j of the branch pictures; an empty picture outside 0..23.
    const QPixmap& Picture2(std::int16_t j) const;

    // The words a picture shows, for tooltips and screen readers: "Yang Earth, 戊 Wu".
    static QString Picture1Words(std::int16_t i);
    static QString Picture2Words(std::int16_t j);

    // Where the pictures come from, compiled into the program.
    static QString Picture1Resource(std::int16_t i);
    static QString Picture2Resource(std::int16_t j);

private:
    std::array<QPixmap, StemPictures> stems_;
    std::array<QPixmap, BranchPictures> branches_;
};
