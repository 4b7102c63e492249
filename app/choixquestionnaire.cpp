// SPDX-License-Identifier: GPL-3.0-or-later
#include "choixquestionnaire.h"

#include <QPushButton>

#include "rapporterreur.h"
#include "suiviprogression.h"
#include "workflow/collecte_serveur.h"
#include "workflow/dossier_courrier.h"
#include "workflow/messages_resultats.h"
#include "workflow/messages_serveur.h"
#include "workflow/source_copie_locale.h"

namespace {

// Finds the message by which a questionnaire was sent and hands back its recipients. The button's
// handler empties the earlier results, then searches a disk folder or a downloaded copy of the
// account's folder, as the radio button says. Both ways go through cherche and end in affiche,
// which fills trouves_ and the tree in the same order. interroges counts on that shared order to
// go from the current row back to its message. Errors and outcomes reach the user through signale.
QString Texte(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

}  // namespace

ChoixQuestionnaire::ChoixQuestionnaire(const std::string& reference, const std::string& fichierCompte, QWidget* parent)
    : QDialog(parent), reference_(reference)
{
    setupUi(this);
    LabelExplication->setText(Texte(workflow::messages::ExplicationChoixQuestionnaire(reference)));
    // Asked before the dialog shows: the list starts its search on its first show and reads this
    // preference when the search ends.
    ComboBoxDossiersTrouves->prefereLesEnvoyes();
    // A folder of this computer, chosen or found to be the sent messages',
    // is searched at once: the user has only to pick the message. The
    // account is reached only when the user asks.
    connect(ComboBoxDossiersTrouves, &ComboDossiersTrouves::dossierChoisi, this, [this](const QString& dossier) {
        DirectoryEditEnvoyes->setDirectory(dossier);
        // With the account chosen, the folder is only written in its field: the button's handler
        // follows the radio button and would start a download.
        if (!RadioButtonCompteImap->isChecked())
            RapporteErreurs(this, [this] { ButtonChercherQuestionnaireClick(); });
    });
    // The account page 3 collects from, in its folder of sent messages.
    if (CompteCourrierEnvoyes->charge(fichierCompte))
        RadioButtonCompteImap->setChecked(true);
    // Replaces the folder that charge has just read from the settings. This name holds until the
    // account's own list of folders comes in.
    CompteCourrierEnvoyes->fixeDossier(QStringLiteral("Sent"));
    // The widget falls back to INBOX when its earlier choice is not in the list, so the sent
    // folder is put back here. The first name that passes wins; with none, the widget's choice
    // stays.
    connect(CompteCourrierEnvoyes, &CompteCourrier::dossiersListes, this, [this](const QStringList& dossiers) {
        for (const QString& dossier : dossiers) {
            if (workflow::EstDossierDesEnvoyes(dossier.toStdString()))
                return CompteCourrierEnvoyes->fixeDossier(dossier);
        }
    });
    // Called by hand for the initial state: the radio button was set before its signal was
    // connected, so no toggle came here.
    montreSource();
    connect(RadioButtonCompteImap, &QRadioButton::toggled, this, &ChoixQuestionnaire::montreSource);
    connect(ButtonChercherQuestionnaire, &QPushButton::clicked, this,
        [this] { RapporteErreurs(this, [this] { ButtonChercherQuestionnaireClick(); }); });

    // A tree stretches its last column by default. Turned off, the subject in column 1 takes the
    // free width, and the date and the count keep to their contents.
    ListeQuestionnaires->header()->setStretchLastSection(false);
    ListeQuestionnaires->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    ListeQuestionnaires->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ListeQuestionnaires->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    QPushButton* prendre = Boutons->button(QDialogButtonBox::Ok);
    prendre->setText(QStringLiteral("&Prendre ses destinataires"));
    prendre->setEnabled(false);
    connect(ListeQuestionnaires, &QTreeWidget::currentItemChanged, this,
        [prendre](const QTreeWidgetItem* choisi) { prendre->setEnabled(choisi != nullptr); });
    connect(ListeQuestionnaires, &QTreeWidget::itemActivated, this, &QDialog::accept);
    connect(Boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// A row's index in the tree is its index in trouves_, so the tree must not be sorted on its own.
// With no current row the index is -1 and the list returned is empty.
workflow::ListeInterroges ChoixQuestionnaire::interroges() const
{
    const int choisi = ListeQuestionnaires->indexOfTopLevelItem(ListeQuestionnaires->currentItem());
    if (choisi < 0 || static_cast<std::size_t>(choisi) >= trouves_.size())
        return {};
    return trouves_[static_cast<std::size_t>(choisi)].interroges;
}

// Runs at the start and at each change of the radio button. Only the chosen source's fields stay
// visible.
void ChoixQuestionnaire::montreSource()
{
    // What another source offered is not this one's.
    oublie();
    signale({});
    const bool compte = RadioButtonCompteImap->isChecked();
    DossierDisque->setVisible(!compte);
    CompteCourrierEnvoyes->setVisible(compte);
}

// The rows and trouves_ are emptied together, since interroges matches them by index.
void ChoixQuestionnaire::oublie()
{
    trouves_.clear();
    ListeQuestionnaires->clear();
}

void ChoixQuestionnaire::ButtonChercherQuestionnaireClick()
{
    oublie();
    if (RadioButtonCompteImap->isChecked())
        chercheDansLeCompte();
    else
        chercheSurLeDisque();
}

// The search runs inside execute and writes to the local result, read only once execute has
// returned. The callback that execute hands over is left unused: `progression` does its work, with
// the wording of this search.
workflow::RechercheQuestionnaires ChoixQuestionnaire::cherche(
    const workflow::SourceCourrier& source, const std::vector<std::string>& organisateur)
{
    workflow::RechercheQuestionnaires recherche;
    SuiviProgression suivi(this, QStringLiteral("Recherche du questionnaire…"));
    const workflow::Progression progression = suivi.fonction([](std::size_t faits, std::size_t total) {
        return Texte(workflow::messages::RechercheDesQuestionnaires(faits, total));
    });
    suivi.execute([&](const workflow::Progression&) {
        recherche = workflow::QuestionnairesEnvoyes(source, reference_, progression, organisateur);
    });
    return recherche;
}

void ChoixQuestionnaire::chercheSurLeDisque()
{
    const std::string dossier = DirectoryEditEnvoyes->directory().toStdString();
    if (dossier.empty()) {
        signale({workflow::messages::DossierDesEnvoyesVide});
        return;
    }
    const workflow::DossierCourrier source(dossier);
    // An unreadable folder is told with its own explanation; searched all the same, it would look
    // like a folder without a questionnaire.
    if (source.etat().genre == workflow::EtatSource::Genre::Inaccessible) {
        signale({source.etat().explication});
        return;
    }
    affiche(cherche(source), dossier);
}

void ChoixQuestionnaire::chercheDansLeCompte()
{
    const auto compte = CompteCourrierEnvoyes->compte();
    if (!compte) {
        signale({workflow::messages::CompteIncomplet()});
        return;
    }
    // This may take the user through the provider's page, and it must come before options(), which
    // copies the OAuth token this call sets.
    const CompteCourrier::MotDePasse motDePasse = CompteCourrierEnvoyes->motDePasse(*compte);
    if (!motDePasse.motDePasse) {
        signale({motDePasse.erreur});
        return;
    }
    workflow::CopieDuCompte copie;
    SuiviProgression suivi(this, QStringLiteral("Connexion au serveur…"));
    const workflow::Progression telechargement = suivi.fonction(
        [](std::size_t faits, std::size_t total) { return Texte(workflow::messages::Telechargement(faits, total)); });
    workflow::OptionsServeur options = CompteCourrierEnvoyes->options();
    options.continuer = suivi.continuer();
    suivi.execute([&](const workflow::Progression&) {
        copie = workflow::TelechargeDossier(*compte, *motDePasse.motDePasse, options, telechargement);
    });
    // Only this outcome stops here. Any other goes on to the search, and the download's lines are
    // shown above its result.
    if (copie.issue == workflow::IssueCollecte::Impossible) {
        signale(copie.lignes);
        return;
    }
    // The search reads the local copy, not the server. The account's own addresses go along as the
    // organiser's.
    const workflow::SourceCopieLocale source(workflow::CopieLocale(copie.dossierDonnees, *compte), compte->dossier);
    affiche(cherche(source, workflow::AdressesDuCompte(*compte)), compte->dossier, copie.lignes);
}

void ChoixQuestionnaire::affiche(
    workflow::RechercheQuestionnaires recherche, const std::string& dossier, const std::vector<std::string>& lignes)
{
    namespace messages = workflow::messages;
    // Only the vector is moved out; the counts of `recherche` are still read below.
    trouves_ = std::move(recherche.trouves);
    for (const workflow::QuestionnaireEnvoye& envoye : trouves_) {
        // Building the item with the tree as its parent appends it, so row 0 is trouves_[0], and
        // the tree owns it.
        auto* ligne = new QTreeWidgetItem(ListeQuestionnaires,
            {Texte(envoye.date ? envoye.date->affichee : std::string(messages::SansDate)), Texte(envoye.objet),
                Texte(messages::Destinataires(envoye.interroges.adresses.size()))});
        ligne->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The lines go from the download to the search: stopped after 40 of 100 messages with two
    // found, the label tells the download, then the interruption at 40 of 100, then two found
    // among 40.
    std::vector<std::string> texte = lignes;
    if (recherche.interrompue())
        texte.push_back(messages::RechercheInterrompue(recherche.lus, recherche.total));
    if (trouves_.empty()) {
        texte.push_back(messages::AucunQuestionnaireEnvoye(dossier, reference_));
    } else {
        texte.push_back(messages::QuestionnairesTrouves(trouves_.size(), recherche.lus));
        // Making the first row current also enables the OK button, so the user can accept at once
        // from the keyboard.
        ListeQuestionnaires->setCurrentItem(ListeQuestionnaires->topLevelItem(0));
        ListeQuestionnaires->setFocus();
    }
    signale(texte);
}

// Each call replaces the whole text, so an empty list clears the label.
void ChoixQuestionnaire::signale(const std::vector<std::string>& lignes)
{
    QStringList texte;
    for (const std::string& ligne : lignes)
        texte.append(Texte(ligne));
    LabelRecherche->setText(texte.join(u'\n'));
}
