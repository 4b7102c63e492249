// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

// A drop-down list of long texts, to choose from and never to type into: the
// open list is as wide as its longest item, and the tooltip holds the whole
// text of the item chosen.
class TComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TComboBox(QWidget* parent = nullptr);

    void showPopup() override;
};
