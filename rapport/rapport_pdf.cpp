// SPDX-License-Identifier: GPL-3.0-or-later
#include "rapport/rapport_pdf.h"

#include <QDate>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

#include "esd/fichier.h"
#include "workflow/ecriture_export.h"
#include "workflow/messages_resultats.h"

namespace rapport {

namespace {

QString Q(std::string_view texte)
{
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

// Text laid out down the pages, a new page when the next block does not fit.
class Pages {
public:
    explicit Pages(QPdfWriter& pdf) : pdf_(pdf), peintre_(&pdf)
    {
        largeur_ = pdf.width();
        hauteur_ = pdf.height();
    }

    bool actif() const { return peintre_.isActive(); }
    bool termine() { return peintre_.end(); }

    // A font's size in points, whatever the writer's resolution.
    QFont police(double points, bool gras = false) const
    {
        QFont police(QStringLiteral("DejaVu Sans"));
        police.setPointSizeF(points);
        police.setBold(gras);
        return police;
    }

    void texte(const QString& texte, const QFont& police, int retrait = 0)
    {
        // A very long answer goes by pieces, each of which fits on a page.
        constexpr qsizetype Morceau = 1500;
        for (qsizetype debut = 0; debut < std::max<qsizetype>(texte.size(), 1); debut += Morceau) {
            const QString morceau = texte.mid(debut, Morceau);
            peintre_.setFont(police);
            const QRect cadre(retrait, 0, largeur_ - retrait, hauteur_);
            const QRect requis = peintre_.boundingRect(cadre, Qt::TextWordWrap, morceau);
            place(requis.height());
            peintre_.drawText(QRect(retrait, y_, largeur_ - retrait, requis.height()), Qt::TextWordWrap, morceau);
            y_ += requis.height();
        }
    }

    void espace(double lignes) { y_ += static_cast<int>(lignes * QFontMetrics(police(10), &pdf_).height()); }

    // One bar a distinct answer: its text, then a bar as long as its count.
    void barres(const std::vector<workflow::ValeurComptee>& valeurs)
    {
        const QFont police = this->police(9);
        const QFontMetrics mesure(police, &pdf_);
        const int hauteur = mesure.height() * 3 / 2;
        const int libelles = largeur_ * 2 / 5;
        const int longueurMax = largeur_ - libelles - mesure.horizontalAdvance(QStringLiteral("00000"));
        std::size_t maximum = 1;
        for (const auto& valeur : valeurs)
            maximum = std::max(maximum, valeur.nombre);
        peintre_.setFont(police);
        for (const auto& valeur : valeurs) {
            place(hauteur);
            const QString libelle = mesure.elidedText(Q(valeur.texte), Qt::ElideRight, libelles - hauteur / 2);
            peintre_.setPen(Qt::black);
            peintre_.drawText(QRect(0, y_, libelles, hauteur), Qt::AlignVCenter | Qt::AlignLeft, libelle);
            const int longueur = std::max(1,
                static_cast<int>(static_cast<double>(longueurMax) * static_cast<double>(valeur.nombre)
                    / static_cast<double>(maximum)));
            const QRect barre(libelles, y_ + hauteur / 8, longueur, hauteur * 3 / 4);
            peintre_.fillRect(barre, QColor::fromRgb(CouleurBarres));
            peintre_.drawText(QRect(barre.right() + hauteur / 4, y_, largeur_, hauteur),
                Qt::AlignVCenter | Qt::AlignLeft, QString::number(valeur.nombre));
            y_ += hauteur;
        }
    }

private:
    void place(int hauteur)
    {
        if (y_ > 0 && y_ + hauteur > hauteur_) {
            pdf_.newPage();
            y_ = 0;
        }
    }

    QPdfWriter& pdf_;
    QPainter peintre_;
    int largeur_ = 0;
    int hauteur_ = 0;
    int y_ = 0;
};

QString Taux(const workflow::Participation& participation)
{
    const double taux = participation.interroges == 0
        ? 0
        : 100.0 * static_cast<double>(participation.repondants) / static_cast<double>(participation.interroges);
    return Q(workflow::NombreAffiche(taux));
}

void EcritChamp(Pages& pages, const workflow::SyntheseChamp& champ)
{
    namespace messages = workflow::messages;
    pages.espace(1);
    pages.texte(Q(champ.libelle), pages.police(12, true));
    pages.texte(Q(messages::ReponsesEtVides(champ.reponses, champ.vides)), pages.police(10));
    if (const auto& stats = champ.statistiques) {
        using workflow::NombreAffiche;
        pages.texte(Q(messages::Figures(NombreAffiche(stats->somme), NombreAffiche(stats->moyenne),
                        NombreAffiche(stats->minimum), NombreAffiche(stats->maximum))),
            pages.police(10));
    }
    for (const auto& nombre : champ.aVerifier) {
        pages.texte(Q(messages::AVerifier(
                        nombre.reponse.expediteur, nombre.reponse.texte, workflow::NombreAffiche(nombre.valeur))),
            pages.police(9), 20);
    }
    if (!champ.valeurs.empty()) {
        pages.espace(0.5);
        pages.barres(champ.valeurs);
    }
    if (!champ.textes.empty()) {
        pages.texte(Q(messages::ReponsesLibres), pages.police(10, true));
        const std::size_t ecrites = std::min(champ.textes.size(), ReponsesLibresMax);
        for (std::size_t i = 0; i < ecrites; ++i)
            pages.texte(Q(messages::ReponseDe(champ.textes[i].expediteur, champ.textes[i].texte)), pages.police(9), 20);
        if (ecrites < champ.textes.size())
            pages.texte(Q(messages::AutresReponses(champ.textes.size() - ecrites)), pages.police(9, true), 20);
    }
}

}  // namespace

void EcritRapportPdf(const workflow::Resultats& resultats, const std::string& NomFichier)
{
    namespace messages = workflow::messages;
    workflow::ExigeNom(NomFichier);
    esd::FichierRemplacant fichier(NomFichier);
    if (!fichier.ouvert())
        workflow::VerifieEcriture(NomFichier, esd::ResultatEcriture::CreationImpossible);
    bool dessine = false;
    {
        // The writer writes the temporary file by its name; it takes the
        // target's name only once whole.
        QPdfWriter pdf(QString::fromStdString(fichier.cheminTemporaire()));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
        pdf.setResolution(300);
        pdf.setTitle(Q(messages::TitreRapport(resultats.reference)));
        pdf.setCreator(QStringLiteral("Talvorin"));
        Pages pages(pdf);
        if (pages.actif()) {
            pages.texte(Q(messages::TitreRapport(resultats.reference)), pages.police(16, true));
            const QString date
                = QLocale(QLocale::French, QLocale::France).toString(QDate::currentDate(), QLocale::LongFormat);
            pages.texte(Q(messages::DateDuRapport(date.toStdString())), pages.police(10));
            pages.espace(0.5);
            std::string compte = messages::NombreDeReponses(resultats.reponses);
            if (const auto& participation = resultats.participation) {
                compte = messages::ReponsesSurInterroges(participation->repondants, participation->interroges) + " ("
                    + messages::TauxDeReponse(Taux(*participation).toStdString()) + ")";
            }
            pages.texte(Q(compte), pages.police(11, true));
            for (const auto& champ : resultats.champs)
                EcritChamp(pages, champ);
            dessine = pages.termine();
        }
    }
    workflow::VerifieEcriture(NomFichier, dessine ? fichier.termine() : esd::ResultatEcriture::EcritureIncomplete);
}

}  // namespace rapport
