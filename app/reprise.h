// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <map>
#include <string>

// Where the user was when the window closed, for the next start: the pages'
// fields and choices, the folder tallied last, the page that follows what she
// did last. Kept in the configuration folder as one "name=value" line each,
// beside the preferences file, which keeps its bytes.
class Reprise {
public:
    // The file in that configuration folder.
    static std::string Fichier(const std::string& dossierAppData);

    // Nothing when the file is missing or is not one of ours.
    static Reprise Lis(const std::string& fichier);
    bool ecris(const std::string& fichier) const;

    // Empty when the value was not kept.
    QString valeur(const std::string& cle) const;
    void fixe(const std::string& cle, const QString& valeur);

private:
    std::map<std::string, std::string> valeurs_;
};
