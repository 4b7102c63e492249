// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The messages downloaded from a folder of a mail account, as the collection
// reads them: those the local copy's state records, in the server's UID
// order, each keyed by its UID and named by its file within the copy.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "workflow/copie_locale.h"
#include "workflow/source_courrier.h"

namespace workflow {

class SourceCopieLocale final : public SourceCourrier {
public:
    // `dossierServeur`: the folder of the account, as the user reads it.
    SourceCopieLocale(const CopieLocale& copie, const std::string& dossierServeur);

    const EtatSource& etat() const override { return etat_; }
    const std::vector<MessageSource>& messages() const override { return messages_; }
    std::optional<std::string> lis(std::size_t i) const override;
    std::optional<std::uint64_t> taille(std::size_t i) const override;
    bool lecturesParalleles() const override { return true; }
    // A message of the copy missing from its state is downloaded again next
    // time, so there is nothing here to report.
    const std::vector<EntreeNonLue>& nonLues() const override { return nonLues_; }
    std::string lieu() const override;
    std::optional<std::string> identite(std::size_t i) const override;

private:
    std::string dossier_;
    EtatSource etat_;
    std::vector<MessageSource> messages_;
    std::vector<EntreeNonLue> nonLues_;
};

}  // namespace workflow
