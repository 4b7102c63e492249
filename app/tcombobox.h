// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

// An editable drop-down list of long texts: the open list is as wide as its
// longest item, the box shows its text from the start (where long items
// differ), and its tooltip holds the whole text.
class TComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TComboBox(QWidget* parent = nullptr);

    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent* evenement) override;

private:
    void montreDebut();
};
