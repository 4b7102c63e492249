// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/dossier_temporaire.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

DossierTemporaire::DossierTemporaire()
{
    std::string modele = (std::filesystem::temp_directory_path() / "talvorin-XXXXXX").string();
    if (!::mkdtemp(modele.data()))
        throw std::runtime_error("mkdtemp");
    chemin_ = modele;
}

DossierTemporaire::~DossierTemporaire()
{
    std::error_code erreur;
    // A test may have taken rights away; give them back so that all goes.
    for (auto it = std::filesystem::recursive_directory_iterator(chemin_, erreur);
         it != std::filesystem::recursive_directory_iterator(); it.increment(erreur))
        if (it->is_directory(erreur) && !it->is_symlink(erreur))
            std::filesystem::permissions(
                it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, erreur);
    std::filesystem::remove_all(chemin_, erreur);
}

void EcritOctets(const std::string& chemin, const std::string& octets)
{
    std::ofstream flux(chemin, std::ios::binary | std::ios::trunc);
    flux.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    if (!flux)
        throw std::runtime_error("cannot write " + chemin);
}

std::string LitOctets(const std::string& chemin)
{
    std::ifstream flux(chemin, std::ios::binary);
    if (!flux)
        throw std::runtime_error("cannot read " + chemin);
    std::ostringstream contenu;
    contenu << flux.rdbuf();
    return contenu.str();
}

std::string Fixture(const std::string& nom)
{
    return std::string(TALVORIN_TESTS_DIR) + "/" + nom;
}

}  // namespace test
