// SPDX-License-Identifier: GPL-3.0-or-later
#include "icone.h"

QIcon IconeTalvorin()
{
    QIcon icone;
    for (const int taille : {256, 128, 64, 48, 32, 16})
        icone.addFile(QStringLiteral(":/icone/talvorin-%1.png").arg(taille), QSize(taille, taille));
    return icone;
}
