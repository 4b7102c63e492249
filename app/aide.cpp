// SPDX-License-Identifier: GPL-3.0-or-later
#include "aide.h"

#include <QFile>
#include <QPlainTextEdit>

QString TexteAide(const QString& nomMemo)
{
    QFile fichier(QStringLiteral(":/aide/%1.txt").arg(nomMemo));
    fichier.open(QIODevice::ReadOnly);
    QString texte = QString::fromUtf8(fichier.readAll());
    if (texte.endsWith(u'\n'))
        texte.chop(1);
    return texte;
}

void AfficheAides(std::initializer_list<QPlainTextEdit*> memos)
{
    for (QPlainTextEdit* memo : memos)
        memo->setPlainText(TexteAide(memo->objectName()));
}
