// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modelereponses.h"
#include "page.h"
#include "ui_pageresultats.h"
#include "workflow/resultats.h"

class BarresAuClavier;
class QChart;
class QThread;

// "9. Résultats": the summary of the table, question by question, with a
// chart of the few distinct answers; who was asked and who has not answered,
// the reminder to them; the PDF report.
class PageResultats : public Page, private Ui_PageResultats {
    Q_OBJECT

public:
    PageResultats(Session& session, QWidget* parent);
    ~PageResultats() override;

private:
    // Computes the results of a copy of the table in a thread, so that a large
    // table leaves the window answering; a change meanwhile computes again.
    void calcule();
    void affiche(std::shared_ptr<const workflow::Resultats> resultats);
    void afficheQuestion(int index);
    void afficheGraphique(const workflow::SyntheseChamp& champ);
    // The chart in the colours of the window, light or dark, drawn again
    // when they change.
    void coloreGraphique(QChart& graphique) const;
    void changeEvent(QEvent* evenement) override;
    // The paste box shows the list kept for the reference tallied, empty
    // when it has none.
    void afficheListe();
    void afficheParticipation();
    // Rows of the table to select on the table's page, which shows when
    // `montrer` is set.
    void designe(const std::vector<int>& lignes, bool montrer);
    void garde(const workflow::ListeInterroges& liste);

    void ButtonGarderAdressesClick();
    void ButtonChoisirListeClick();
    void ButtonChoisirMessageClick();
    void ButtonCopierAdressesClick();
    void ButtonEcrireRappelClick();
    // When no mail program can take the reminder: the addresses go to the
    // clipboard, and the user is told where to paste them.
    void copieLesAdresses(const std::vector<std::string>& adresses, const char* explication);
    void ButtonEnvoyerRappelClick();
    void ButtonExporterRapportClick();

    std::shared_ptr<const workflow::Resultats> resultats_;
    BarresAuClavier* clavier_;
    QThread* calcul_ = nullptr;
    bool aRecalculer_ = false;
    // The rows of the table that the lines of the list of answers quote.
    ModeleReponses reponses_;
    std::vector<int> lignesDesReponses_;
    // What the last list given could not read, until the next one.
    std::vector<std::string> illisibles_;
    // The next results put their list into the paste box: after a tally or
    // a list kept, not after a correction, which leaves what is typed there.
    bool montreLaListe_ = false;
};
