// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "workflow/messages.h"

namespace workflow {

// The lines that account for the messages that gave no new answer, kept
// readable: past a number of lines for one reason, the rest are counted.
class RapportCollecte {
public:
    static constexpr std::size_t LignesParRaison = 50;

    // `erreur`: the system's error number behind a failed write.
    void ajoute(const std::string& message, messages::Raison raison, const std::string& detail = {}, int erreur = 0);
    void compteLu() { ++lus_; }
    void compteClasse() { ++classes_; }
    // An answer counted as filed that could not take its name after all.
    void annuleClasse() { --classes_; }
    std::size_t lus() const { return lus_; }

    // The report's lines, the summary last.
    std::vector<std::string> lignes() const;

private:
    static constexpr std::size_t NombreRaisons = 7;
    std::vector<std::string> lignes_;
    std::array<std::size_t, NombreRaisons> parRaison_{};
    std::size_t lus_ = 0;
    std::size_t classes_ = 0;
};

}  // namespace workflow
