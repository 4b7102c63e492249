// SPDX-License-Identifier: GPL-3.0-or-later
#include "outils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

namespace test {

// precedent_ comes before dossier_ in the class, so the old value is read before the body below
// overwrites it.
DonneesUtilisateur::DonneesUtilisateur() : precedent_(qgetenv("XDG_DATA_HOME"))
{
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dossier_.chemin().string()));
}

DonneesUtilisateur::~DonneesUtilisateur()
{
    // This body runs before dossier_ is destroyed, so the variable stops naming the temporary
    // folder while that folder's object still lives.
    qputenv("XDG_DATA_HOME", precedent_);
}

void EcranHorsLigne(const DossierTemporaire& dossier, QSize taille)
{
    const QJsonObject ecran{
        {"name", "ecran"}, {"x", 0}, {"y", 0}, {"width", taille.width()}, {"height", taille.height()}};
    // Window frames as a window manager draws them.
    const QJsonObject configuration{{"windowFrameMargins", true}, {"screens", QJsonArray{ecran}}};
    const std::string chemin = dossier / "ecran.json";
    EcritOctets(chemin, QJsonDocument(configuration).toJson().toStdString());
    // Qt reads this variable when QApplication is constructed, so a later call would have no
    // effect, and the file must still be there then.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QByteArray::fromStdString(chemin));
}

QStringList LignesMemo(const QPlainTextEdit* memo)
{
    return memo->toPlainText().split(u'\n');
}

QMessageBox* BoiteErreur()
{
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
        if (auto* boite = qobject_cast<QMessageBox*>(fenetre); boite && boite->isVisible())
            return boite;
    }
    return nullptr;
}

void FermeBoitesErreur()
{
    while (QMessageBox* boite = BoiteErreur()) {
        boite->close();
    }
    // Boxes waiting on deleteLater() are deleted here, without going back to the event loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Repondra(const QString& bouton, QString* question)
{
    // The zero timer fires inside the event loop of the dialog opened next, so call this before
    // the action that asks. `question` must live until then.
    QTimer::singleShot(0, [bouton, question] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!boite)
            return;
        if (question)
            *question = boite->text();
        for (QAbstractButton* reponse : boite->buttons()) {
            if (reponse->text() == bouton) {
                reponse->click();
                return;
            }
        }
        // Without this, a missing button would leave the dialog waiting and the test blocked.
        boite->reject();
    });
}

QString Texte(const std::string& octets)
{
    return QString::fromStdString(octets);
}

}  // namespace test
