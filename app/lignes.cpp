// SPDX-License-Identifier: GPL-3.0-or-later
#include "lignes.h"

QStringList Lignes(const std::vector<std::string>& lignes)
{
    QStringList textes;
    textes.reserve(static_cast<qsizetype>(lignes.size()));
    for (const std::string& ligne : lignes)
        textes.append(QString::fromStdString(ligne));
    return textes;
}
