// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The answers of the results page, one line each: a line wider than its list
// reads whole in its tooltip.

#include <QStringListModel>

class ModeleReponses : public QStringListModel {
public:
    using QStringListModel::QStringListModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        return QStringListModel::data(index, role == Qt::ToolTipRole ? Qt::DisplayRole : role);
    }
};
