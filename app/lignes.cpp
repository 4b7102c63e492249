// SPDX-License-Identifier: GPL-3.0-or-later
#include "lignes.h"

#include "esd/controles_bidi.h"

QStringList Lignes(const std::vector<std::string>& lignes)
{
    QStringList textes;
    textes.reserve(static_cast<qsizetype>(lignes.size()));
    // Names and words of strangers (files, messages, servers) do not turn
    // the line around, as in the report and on the terminal.
    for (const std::string& ligne : lignes)
        textes.append(QString::fromStdString(esd::SansControlesBidi(ligne)));
    return textes;
}
