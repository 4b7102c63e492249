// SPDX-License-Identifier: GPL-3.0-or-later
#include "rapporterreur.h"

#include <QMessageBox>

#include <exception>

bool RapporteErreurs(QWidget* fenetre, const std::function<void()>& gestionnaire)
{
    try {
        gestionnaire();
        return true;
    } catch (const std::exception& erreur) {
        auto* boite = new QMessageBox(
            QMessageBox::Critical, fenetre->windowTitle(), QString::fromUtf8(erreur.what()), QMessageBox::Ok, fenetre);
        boite->setAttribute(Qt::WA_DeleteOnClose);
        // Not exec(): the handler ends here, and the box lives on by itself.
        boite->open();
    }
    return false;
}
