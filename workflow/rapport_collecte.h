// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "workflow/comptes_collecte.h"
#include "workflow/messages.h"
#include "workflow/source_courrier.h"

namespace workflow {

// Counts what becomes of each message and keeps the lines that account for
// those that gave no new answer, readable: past a number of lines for one
// reason, the rest are counted.
class RapportCollecte {
public:
    static constexpr std::size_t LignesParRaison = 50;

    // `erreur`: the system's error number behind a failed write.
    void ajoute(const std::string& message, messages::Raison raison, const std::string& detail = {}, int erreur = 0);
    void ajouteNonLue(const EntreeNonLue& entree);
    void compteLu() { ++comptes_.lus; }
    void compteClasse() { ++comptes_.classeesMaintenant; }
    void compteClasseAvant() { ++comptes_.classeesAvant; }
    // An answer counted as filed that could not take its name after all.
    void annuleClasse() { --comptes_.classeesMaintenant; }
    const ComptesCollecte& comptes() const { return comptes_; }

    // The report's lines, the summary last.
    std::vector<std::string> lignes() const;
    const std::vector<std::string>& echecs() const { return echecs_; }

private:
    std::vector<std::string> nonLues_;
    std::vector<std::string> lignes_;
    std::vector<std::string> echecs_;
    ComptesCollecte comptes_;
};

}  // namespace workflow
