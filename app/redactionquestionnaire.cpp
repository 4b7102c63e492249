// SPDX-License-Identifier: GPL-3.0-or-later
#include "redactionquestionnaire.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "esd/chemins.h"
#include "esd/fichier.h"
#include "esd/nettoyage.h"
#include "workflow/messages_envoi.h"

namespace {

// Builds the form in which a questionnaire is written, previews the message and saves it. The
// controls themselves hold the questionnaire: questionnaire() reads them afresh each time and
// fixeQuestionnaire fills them. Edits lead to metAJour, which rebuilds the preview and the list of
// defects and enables the two buttons only when there is no defect. Saving goes to the folder that
// dossierReference derives from the working folder and the reference, and a request to send is
// emitted only after a save that succeeded.
QString Texte(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

std::string Utf8(const QString& texte)
{
    return texte.toStdString();
}

// Tab moves on to the next control instead of typing a tab character, so the keyboard can leave
// the memo.
QPlainTextEdit* Memo(const QString& nom, QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setAccessibleName(nom);
    memo->setTabChangesFocus(true);
    memo->setMaximumHeight(70);
    return memo;
}

}  // namespace

// The working folder is kept as a function, not as a path, so that a later change on the first
// page is seen here. An empty function counts as no folder named.
RedactionQuestionnaire::RedactionQuestionnaire(std::function<QString()> dossierCorrigible, QWidget* parent)
    : QWidget(parent), dossierCorrigible_(std::move(dossierCorrigible))
{
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    auto* formulaire = new QFormLayout;
    EditReference = new QLineEdit(this);
    EditReference->setObjectName(QStringLiteral("EditReference"));
    EditReference->setPlaceholderText(QStringLiteral("Toulouse 02"));
    EditObjet = new QLineEdit(this);
    EditObjet->setObjectName(QStringLiteral("EditObjet"));
    EditSalutation = new QLineEdit(QStringLiteral("Bonjour"), this);
    EditSalutation->setObjectName(QStringLiteral("EditSalutation"));
    MemoIntroduction = Memo(QStringLiteral("Introduction"), this);
    MemoIntroduction->setObjectName(QStringLiteral("MemoIntroduction"));
    MemoConclusion = Memo(QStringLiteral("Texte de fin"), this);
    MemoConclusion->setObjectName(QStringLiteral("MemoConclusion"));
    // A row added with a text gets a label tied to its field: the letter after & is the shortcut
    // that moves the focus there.
    formulaire->addRow(QStringLiteral("&Référence :"), EditReference);
    formulaire->addRow(QStringLiteral("&Objet :"), EditObjet);
    formulaire->addRow(QStringLiteral("&Salutation :"), EditSalutation);
    formulaire->addRow(QStringLiteral("&Introduction :"), MemoIntroduction);
    disposition->addLayout(formulaire);

    TableQuestions = new QTableWidget(0, 3, this);
    TableQuestions->setObjectName(QStringLiteral("TableQuestions"));
    TableQuestions->setAccessibleName(QStringLiteral("Questions"));
    // Tab leaves the table rather than going from cell to cell, as it does in the memos.
    TableQuestions->setTabKeyNavigation(false);
    TableQuestions->setHorizontalHeaderLabels(
        {QStringLiteral("Question"), QStringLiteral("Indication"), QStringLiteral("Choix (séparés par ;)")});
    TableQuestions->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    disposition->addWidget(TableQuestions, 1);
    auto* rangee = new QHBoxLayout;
    auto* ajouter = new QPushButton(QStringLiteral("&Ajouter une question"), this);
    auto* retirer = new QPushButton(QStringLiteral("Re&tirer la question"), this);
    rangee->addWidget(ajouter);
    rangee->addWidget(retirer);
    rangee->addStretch();
    disposition->addLayout(rangee);
    auto* fin = new QFormLayout;
    fin->addRow(QStringLiteral("Texte de &fin :"), MemoConclusion);
    disposition->addLayout(fin);

    disposition->addWidget(new QLabel(QStringLiteral("Le message tel que les personnes le liront :"), this));
    MemoApercu = new QPlainTextEdit(this);
    MemoApercu->setObjectName(QStringLiteral("MemoApercuQuestionnaire"));
    MemoApercu->setReadOnly(true);
    MemoApercu->setAccessibleName(QStringLiteral("Aperçu du questionnaire"));
    MemoApercu->setTabChangesFocus(true);
    // Without wrapping, the preview shows line breaks only where the message itself has them.
    MemoApercu->setLineWrapMode(QPlainTextEdit::NoWrap);
    disposition->addWidget(MemoApercu, 1);
    LabelDefauts = new QLabel(this);
    LabelDefauts->setObjectName(QStringLiteral("LabelDefauts"));
    LabelDefauts->setWordWrap(true);
    disposition->addWidget(LabelDefauts);
    auto* boutons = new QHBoxLayout;
    ButtonEnregistrer = new QPushButton(QStringLiteral("Enre&gistrer le questionnaire"), this);
    ButtonEnregistrer->setObjectName(QStringLiteral("ButtonEnregistrerQuestionnaire"));
    ButtonEnvoyer = new QPushButton(QStringLiteral("En&voyer le questionnaire…"), this);
    ButtonEnvoyer->setObjectName(QStringLiteral("ButtonEnvoyerQuestionnaire"));
    boutons->addStretch();
    boutons->addWidget(ButtonEnregistrer);
    boutons->addWidget(ButtonEnvoyer);
    disposition->addLayout(boutons);

    // Connected only now that the preview, the defects label and both buttons exist, since
    // metAJour uses them all.
    for (QLineEdit* champ : {EditReference, EditObjet, EditSalutation})
        connect(champ, &QLineEdit::textChanged, this, &RedactionQuestionnaire::metAJour);
    for (QPlainTextEdit* memo : {MemoIntroduction, MemoConclusion})
        connect(memo, &QPlainTextEdit::textChanged, this, &RedactionQuestionnaire::metAJour);
    connect(TableQuestions, &QTableWidget::itemChanged, this, &RedactionQuestionnaire::metAJour);
    connect(ajouter, &QPushButton::clicked, this, &RedactionQuestionnaire::ajouteQuestion);
    connect(retirer, &QPushButton::clicked, this, [this] {
        // With no current cell currentRow() is -1 and nothing is removed.
        if (TableQuestions->currentRow() >= 0)
            TableQuestions->removeRow(TableQuestions->currentRow());
        // Removing a row edits no item, so itemChanged cannot be counted on to refresh the
        // preview.
        metAJour();
    });
    connect(ButtonEnregistrer, &QPushButton::clicked, this, &RedactionQuestionnaire::enregistre);
    connect(ButtonEnvoyer, &QPushButton::clicked, this, [this] {
        // The receiver is to find the questionnaire in the folder, so a failed save sends nothing;
        // enregistre has then already said why in the label.
        if (enregistre())
            emit envoiDemande(Texte(dossierReference()));
    });
    // A questionnaire kept for the reference typed is shown again, unless
    // questions are already written.
    connect(EditReference, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes when Enter is pressed or the field loses the focus, not at each
        // letter. The blank row the form starts with does not count as a question, because
        // questionnaire() skips it.
        if (questionnaire().questions.empty()) {
            if (const auto garde = workflow::QuestionnaireEnregistre(dossierReference()))
                fixeQuestionnaire(*garde);
        }
    });
    // The form opens with one blank row, and the call also runs metAJour, which sets the first
    // preview and the state of the buttons.
    ajouteQuestion();
}

void RedactionQuestionnaire::ajouteQuestion()
{
    const int ligne = TableQuestions->rowCount();
    TableQuestions->insertRow(ligne);
    // A new row of a QTableWidget has no items, so each cell is given an empty one.
    for (int colonne = 0; colonne < 3; ++colonne)
        TableQuestions->setItem(ligne, colonne, new QTableWidgetItem);
    // The new row becomes the current one, the row that the remove button acts on.
    TableQuestions->setCurrentCell(ligne, 0);
    metAJour();
}

// Reads the form as it stands, complete or not. The one-line fields are trimmed; the introduction
// and the closing text are kept exactly as typed.
workflow::QuestionnaireRedige RedactionQuestionnaire::questionnaire() const
{
    workflow::QuestionnaireRedige questionnaire;
    questionnaire.reference = Utf8(EditReference->text().trimmed());
    questionnaire.objet = Utf8(EditObjet->text().trimmed());
    questionnaire.salutation = Utf8(EditSalutation->text().trimmed());
    questionnaire.introduction = Utf8(MemoIntroduction->toPlainText());
    questionnaire.conclusion = Utf8(MemoConclusion->toPlainText());
    for (int ligne = 0; ligne < TableQuestions->rowCount(); ++ligne) {
        const auto cellule = [&](int colonne) {
            const QTableWidgetItem* item = TableQuestions->item(ligne, colonne);
            return item ? item->text().trimmed() : QString();
        };
        // Only a row blank in all three cells is dropped. A row with just a hint or choices stays,
        // with an empty label.
        if (cellule(0).isEmpty() && cellule(1).isEmpty() && cellule(2).isEmpty())
            continue;
        workflow::QuestionRedigee question{Utf8(cellule(0)), Utf8(cellule(1)), {}};
        // "Oui; ;Non;" gives the choices Oui and Non: SkipEmptyParts drops the empty end, and the
        // trim test drops the lone space. A semicolon therefore cannot be part of a choice typed
        // here.
        for (const QString& choix : cellule(2).split(u';', Qt::SkipEmptyParts))
            if (!choix.trimmed().isEmpty())
                question.choix.push_back(Utf8(choix.trimmed()));
        questionnaire.questions.push_back(std::move(question));
    }
    return questionnaire;
}

void RedactionQuestionnaire::fixeQuestionnaire(const workflow::QuestionnaireRedige& questionnaire)
{
    // Keeps the table from running metAJour for each cell filled. The text fields still signal,
    // while the table may hold the former questions; the call at the end settles the preview on
    // the complete form.
    const QSignalBlocker bloque(TableQuestions);
    EditReference->setText(Texte(questionnaire.reference));
    EditObjet->setText(Texte(questionnaire.objet));
    EditSalutation->setText(Texte(questionnaire.salutation));
    MemoIntroduction->setPlainText(Texte(questionnaire.introduction));
    MemoConclusion->setPlainText(Texte(questionnaire.conclusion));
    TableQuestions->setRowCount(0);
    for (const workflow::QuestionRedigee& question : questionnaire.questions) {
        const int ligne = TableQuestions->rowCount();
        TableQuestions->insertRow(ligne);
        QStringList choix;
        for (const std::string& un : question.choix)
            choix << Texte(un);
        TableQuestions->setItem(ligne, 0, new QTableWidgetItem(Texte(question.libelle)));
        TableQuestions->setItem(ligne, 1, new QTableWidgetItem(Texte(question.indication)));
        // questionnaire() splits this text again at the semicolons and trims the parts, so the
        // space added here does not end up in the choices.
        TableQuestions->setItem(ligne, 2, new QTableWidgetItem(choix.join(QStringLiteral("; "))));
    }
    metAJour();
}

std::string RedactionQuestionnaire::dossierReference() const
{
    const std::string corrigible = Utf8(dossierCorrigible_ ? dossierCorrigible_() : QString());
    const std::string reference = esd::OteCaractIllegaux(Utf8(EditReference->text().trimmed()));
    // The reference is tested after OteCaractIllegaux, so one that this call leaves empty names no
    // folder either.
    if (corrigible.empty() || reference.empty())
        return {};
    return esd::JoinsChemin(corrigible, reference);
}

void RedactionQuestionnaire::metAJour()
{
    const workflow::QuestionnaireRedige redige = questionnaire();
    // The message is made out to a person, so the preview uses a fixed sample name.
    MemoApercu->setPlainText(Texte(workflow::CorpsDuQuestionnaire(redige, "Alice Martin")));
    const auto defauts = workflow::DefautsDuQuestionnaire(redige);
    QStringList lignes;
    for (const std::string& defaut : defauts)
        lignes << Texte(defaut);
    // This also replaces whatever enregistre last wrote in the label: its message lasts until the
    // next edit, and the label is empty when there is no defect.
    LabelDefauts->setText(lignes.join(u'\n'));
    ButtonEnregistrer->setEnabled(defauts.empty());
    ButtonEnvoyer->setEnabled(defauts.empty());
}

// Returns true only once the questionnaire is written; each failure puts its reason in the label
// and returns false. Defects are not checked here, as the buttons that lead here are disabled
// while there are some.
bool RedactionQuestionnaire::enregistre()
{
    const std::string dossier = dossierReference();
    if (dossier.empty()) {
        LabelDefauts->setText(Texte(std::string(workflow::messages::CorrigibleAChoisir)));
        return false;
    }
    // Creation is tried only when the folder is missing, so saving again under the same reference
    // reuses it.
    if (!esd::DossierExiste(dossier) && !esd::CreeDossier(dossier)) {
        LabelDefauts->setText(Texte(workflow::messages::DossierNonCree(dossier)));
        return false;
    }
    if (workflow::EnregistreQuestionnaire(dossier, questionnaire()) != esd::ResultatEcriture::Ecrit) {
        LabelDefauts->setText(Texte(workflow::messages::QuestionnaireNonEnregistre(dossier)));
        return false;
    }
    LabelDefauts->setText(Texte(workflow::messages::QuestionnaireGarde(dossier)));
    return true;
}
