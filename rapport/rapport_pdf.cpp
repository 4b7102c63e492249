// SPDX-License-Identifier: GPL-3.0-or-later
#include "rapport/rapport_pdf.h"

#include <QDate>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

#include "esd/controles_bidi.h"
#include "esd/fichier.h"
#include "workflow/ecriture_export.h"
#include "workflow/interroges.h"
#include "workflow/messages_resultats.h"

namespace rapport {

namespace {

// Without the controls of direction an answer may hold.
QString Q(std::string_view texte)
{
    const std::string propre = esd::SansControlesBidi(texte);
    return QString::fromUtf8(propre.data(), static_cast<qsizetype>(propre.size()));
}

// Text laid out down the pages, a new page when the next block does not fit,
// each page numbered at its foot. The report is laid out twice: once to
// count its pages, drawing nothing, then drawn.
class Pages {
public:
    explicit Pages(QPdfWriter& pdf) : pdf_(pdf), peintre_(&pdf)
    {
        largeur_ = pdf.width();
        pied_ = QFontMetrics(police(8), &pdf).height() * 2;
        hauteur_ = pdf.height() - pied_;
    }

    bool actif() const { return peintre_.isActive(); }

    // The second layout, the one drawn, after the first counted the pages.
    void dessine()
    {
        total_ = page_;
        page_ = 1;
        y_ = 0;
        dessine_ = true;
    }
    bool termine()
    {
        numerote();
        return peintre_.end();
    }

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
        // Words wrap; a word too long for a line (an address, a link) wraps
        // anywhere rather than run off the page.
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        peintre_.setFont(police);
        // A very long answer goes by pieces cut between words, each of which
        // fits on a page.
        constexpr qsizetype Morceau = 1500;
        qsizetype debut = 0;
        do {
            qsizetype fin = std::min(texte.size(), debut + Morceau);
            if (fin < texte.size()) {
                const qsizetype blanc = texte.lastIndexOf(QLatin1Char(' '), fin);
                if (blanc > debut)
                    fin = blanc + 1;
            }
            const QString morceau = texte.mid(debut, fin - debut);
            const QRectF cadre(retrait, 0, largeur_ - retrait, hauteur_);
            const int hauteur = static_cast<int>(std::ceil(peintre_.boundingRect(cadre, morceau, option).height()));
            place(hauteur);
            if (dessine_)
                peintre_.drawText(QRectF(retrait, y_, largeur_ - retrait, hauteur), morceau, option);
            y_ += hauteur;
            debut = fin;
        } while (debut < texte.size());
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
            if (!dessine_) {
                y_ += hauteur;
                continue;
            }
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
            numerote();
            if (dessine_)
                pdf_.newPage();
            ++page_;
            y_ = 0;
        }
    }

    // "Page 2 sur 5" at the foot of the page being drawn.
    void numerote()
    {
        if (!dessine_)
            return;
        // The text being laid out keeps its font and colour.
        peintre_.save();
        peintre_.setFont(police(8));
        peintre_.setPen(Qt::black);
        peintre_.drawText(QRect(0, hauteur_, largeur_, pied_), Qt::AlignBottom | Qt::AlignHCenter,
            Q(workflow::messages::NumeroDePage(page_, total_)));
        peintre_.restore();
    }

    QPdfWriter& pdf_;
    QPainter peintre_;
    int largeur_ = 0;
    int hauteur_ = 0;  // the page's height above its foot
    int pied_ = 0;
    int y_ = 0;
    bool dessine_ = false;
    int page_ = 1;
    int total_ = 0;
};

QString Taux(const workflow::Participation& participation)
{
    const double taux = participation.interroges == 0
        ? 0
        : 100.0 * static_cast<double>(participation.repondants) / static_cast<double>(participation.interroges);
    return Q(workflow::NombreAffiche(taux));
}

// The first ReponsesLibresMax lines of a list, then how many more there are.
template <typename Element, typename Texte>
void EcritListe(Pages& pages, const std::vector<Element>& elements, Texte texte)
{
    const std::size_t ecrits = std::min(elements.size(), ReponsesLibresMax);
    for (std::size_t i = 0; i < ecrits; ++i)
        pages.texte(Q(texte(elements[i])), pages.police(9), 20);
    if (ecrits < elements.size())
        pages.texte(Q(workflow::messages::AutresReponses(elements.size() - ecrits)), pages.police(9, true), 20);
}

// Who gave an answer, as the report shows it.
std::string Qui(const std::string& expediteur, Adresses adresses)
{
    return adresses == Adresses::Montrees ? expediteur : workflow::NomDeLExpediteur(expediteur);
}

void EcritChamp(Pages& pages, const workflow::SyntheseChamp& champ, Adresses adresses)
{
    namespace messages = workflow::messages;
    using workflow::NombreAffiche;
    pages.espace(1);
    pages.texte(Q(champ.libelle), pages.police(12, true));
    pages.texte(Q(messages::ReponsesEtVides(champ.reponses, champ.vides)), pages.police(10));
    if (const auto& stats = champ.statistiques) {
        pages.texte(Q(messages::Figures(NombreAffiche(stats->somme), NombreAffiche(stats->moyenne),
                        NombreAffiche(stats->minimum), NombreAffiche(stats->maximum))),
            pages.police(10));
    }
    if (!champ.nonComptees.empty())
        pages.texte(Q(messages::HorsDesChiffres(champ.nonComptees.size())), pages.police(10));
    if (!champ.valeurs.empty()) {
        pages.espace(0.5);
        pages.barres(champ.valeurs);
    }
    EcritListe(pages, champ.aVerifier, [&](const workflow::NombreAVerifier& nombre) {
        return messages::AVerifier(
            Qui(nombre.reponse.expediteur, adresses), nombre.reponse.texte, NombreAffiche(nombre.valeur));
    });
    EcritListe(pages, champ.nonComptees, [&](const workflow::ReponseCitee& reponse) {
        return messages::NonComptee(Qui(reponse.expediteur, adresses), reponse.texte);
    });
    if (!champ.textes.empty()) {
        pages.texte(Q(messages::ReponsesLibres), pages.police(10, true));
        EcritListe(pages, champ.textes, [&](const workflow::ReponseCitee& texte) {
            return messages::ReponseDe(Qui(texte.expediteur, adresses), texte.texte);
        });
    }
}

// Who of the people asked has not answered, by the address that was asked:
// the list holds nothing else.
void EcritSansReponse(Pages& pages, const workflow::Participation& participation)
{
    if (participation.sansReponse.empty())
        return;
    pages.espace(1);
    pages.texte(Q(workflow::messages::TitreSansReponse(participation.sansReponse.size())), pages.police(12, true));
    for (const std::string& adresse : participation.sansReponse)
        pages.texte(Q(adresse), pages.police(9), 20);
}

void Compose(Pages& pages, const workflow::Resultats& resultats, Adresses adresses)
{
    namespace messages = workflow::messages;
    pages.texte(Q(messages::TitreRapport(resultats.reference)), pages.police(16, true));
    const QString date = QLocale(QLocale::French, QLocale::France).toString(QDate::currentDate(), QLocale::LongFormat);
    pages.texte(Q(messages::DateDuRapport(date.toStdString())), pages.police(10));
    pages.espace(0.5);
    std::string compte = messages::NombreDeReponses(resultats.reponses);
    if (const auto& participation = resultats.participation) {
        compte = messages::ReponsesSurInterroges(participation->repondants, participation->interroges) + " ("
            + messages::TauxDeReponse(Taux(*participation).toStdString()) + ")";
    }
    pages.texte(Q(compte), pages.police(11, true));
    for (const auto& champ : resultats.champs)
        EcritChamp(pages, champ, adresses);
    if (resultats.participation)
        EcritSansReponse(pages, *resultats.participation);
}

}  // namespace

void EcritRapportPdf(const workflow::Resultats& resultats, const std::string& NomFichier, Adresses adresses)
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
            Compose(pages, resultats, adresses);
            pages.dessine();
            Compose(pages, resultats, adresses);
            dessine = pages.termine();
        }
    }
    workflow::VerifieEcriture(NomFichier, dessine ? fichier.termine() : esd::ResultatEcriture::EcritureIncomplete);
}

}  // namespace rapport
