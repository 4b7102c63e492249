// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/fournisseurs.h"

#include <algorithm>

#include "esd/chemins.h"
#include "esd/configuration.h"
#include "esd/executable.h"
#include "esd/fichier.h"
#include "workflow/identifiants_oauth2.h"

namespace workflow {

namespace {

// Builds the list of mail providers from two files and answers lookups by domain, address or IMAP
// host. Each file is parsed into entries, the user's are placed first, shipped ones sharing a
// domain with an entry already kept are dropped, and OAuth2 clients are completed last. Nothing is
// cached: each free lookup that has a domain to search for reads the files again and returns a
// copy, while the table's own methods return pointers into its vector.
std::vector<FournisseurCourrier> LisTable(const std::string& fichier)
{
    if (fichier.empty())
        return {};
    const auto contenu = esd::LisFichier(fichier);
    if (!contenu)
        return {};
    auto fournisseurs = parsing::LisConfigCourrier(*contenu, parsing::Provenance::Table);
    return fournisseurs ? std::move(*fournisseurs) : std::vector<FournisseurCourrier>();
}

// One common domain is enough: a shipped entry for a.example and b.example is dropped whole when
// the user's entry names only a.example.
bool PartageUnDomaine(const FournisseurCourrier& a, const FournisseurCourrier& b)
{
    return std::any_of(a.domaines.begin(), a.domaines.end(), [&](const std::string& domaine) {
        return std::find(b.domaines.begin(), b.domaines.end(), domaine) != b.domaines.end();
    });
}

// A client identifier the table leaves to the build comes from it.
void CompleteClient(FournisseurCourrier& fournisseur)
{
    // An identifier written in the table wins over the build's, and without a setting name there
    // is nothing to look up.
    if (!fournisseur.oauth2 || !fournisseur.oauth2->identifiant.empty() || fournisseur.oauth2->reglage.empty())
        return;
    const IdentifiantOAuth2 client = IdentifiantDuReglage(fournisseur.oauth2->reglage);
    fournisseur.oauth2->identifiant = client.identifiant;
    // A secret given by the table is kept even though the identifier comes from the build.
    if (fournisseur.oauth2->secret.empty())
        fournisseur.oauth2->secret = client.secret;
}

std::string EnMinuscules(std::string_view texte)
{
    std::string minuscules(texte);
    // Only A to Z change, whatever the locale, so the bytes of a UTF-8 character pass through
    // intact.
    std::transform(minuscules.begin(), minuscules.end(), minuscules.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return minuscules;
}

}  // namespace

// The pointer is valid only while the table lives and its vector is unchanged. Only the argument
// is lowercased, so an entry matches only if its domains are stored in lower case.
const FournisseurCourrier* TableFournisseurs::duDomaine(std::string_view domaine) const
{
    const std::string cherche = EnMinuscules(domaine);
    for (const FournisseurCourrier& fournisseur : fournisseurs)
        if (std::find(fournisseur.domaines.begin(), fournisseur.domaines.end(), cherche) != fournisseur.domaines.end())
            return &fournisseur;
    return nullptr;
}

const FournisseurCourrier* TableFournisseurs::duServeurImap(std::string_view hote) const
{
    const std::string cherche = EnMinuscules(hote);
    for (const FournisseurCourrier& fournisseur : fournisseurs)
        if (fournisseur.imap && fournisseur.imap->hote == cherche)
            return &fournisseur;
    return nullptr;
}

TableFournisseurs ChargeTableFournisseurs(const std::string& fichierDistribue, const std::string& fichierUtilisateur)
{
    TableFournisseurs table;
    // The user's entries first: a domain is looked up in order.
    table.fournisseurs = LisTable(fichierUtilisateur);
    // Entries accepted here join the list that the next one is tested against, so of two shipped
    // entries sharing a domain the first stays.
    for (FournisseurCourrier& distribue : LisTable(fichierDistribue))
        if (std::none_of(table.fournisseurs.begin(), table.fournisseurs.end(),
                [&](const FournisseurCourrier& propre) { return PartageUnDomaine(propre, distribue); }))
            table.fournisseurs.push_back(std::move(distribue));
    // Done after the merge, so that the user's entries are completed too.
    std::for_each(table.fournisseurs.begin(), table.fournisseurs.end(), CompleteClient);
    return table;
}

std::string FichierFournisseursDistribue()
{
    // The relative paths are appended without a separator, so they count on this text ending in a
    // slash.
    const std::string dossier = esd::DossierDeLExecutable();
    // From bin/ or from libexec/talvorin/, where talvorin-cli's helper is.
    for (const char* relatif : {"../share/talvorin/fournisseurs.xml", "../../share/talvorin/fournisseurs.xml"})
        if (!dossier.empty() && esd::FichierExiste(dossier + relatif))
            return dossier + relatif;
    // Returned without checking that it exists; LisTable turns an unreadable file into an empty
    // list.
    return TALVORIN_DONNEES "/fournisseurs.xml";
}

std::string FichierFournisseursUtilisateur()
{
    std::string dossier = esd::DossierConfiguration("talvorin");
    if (dossier.empty())
        return {};
    return esd::JoinsChemin(dossier, "Fournisseurs.xml");
}

TableFournisseurs Fournisseurs()
{
    return ChargeTableFournisseurs(FichierFournisseursDistribue(), FichierFournisseursUtilisateur());
}

std::optional<FournisseurCourrier> FournisseurDuDomaine(std::string_view domaine)
{
    if (domaine.empty())
        return std::nullopt;
    const TableFournisseurs table = Fournisseurs();
    const FournisseurCourrier* fournisseur = table.duDomaine(domaine);
    // Copied because the table dies with this call.
    return fournisseur ? std::optional(*fournisseur) : std::nullopt;
}

std::optional<FournisseurCourrier> FournisseurDeLAdresse(std::string_view adresse)
{
    return FournisseurDuDomaine(DomaineDe(adresse));
}

std::string DomaineDe(std::string_view adresse)
{
    const auto arobase = adresse.rfind('@');
    if (arobase == std::string_view::npos)
        return {};
    std::string domaine = EnMinuscules(adresse.substr(arobase + 1));
    while (!domaine.empty() && (domaine.back() == ' ' || domaine.back() == '.'))
        domaine.pop_back();
    // An invalid host gives an empty domain, for which FournisseurDuDomaine returns before reading
    // the files.
    return parsing::EstHoteValide(domaine) ? domaine : std::string();
}

std::string UtilisateurPour(const ServeurCourrier& serveur, std::string_view adresse)
{
    // Without "@", rfind gives npos and the local part is the whole text.
    const std::string_view partieLocale = adresse.substr(0, adresse.rfind('@'));
    std::string utilisateur;
    std::string_view modele = serveur.utilisateur;
    while (!modele.empty()) {
        if (modele.starts_with("%EMAILADDRESS%")) {
            utilisateur += adresse;
            modele.remove_prefix(14);
        } else if (modele.starts_with("%EMAILLOCALPART%")) {
            utilisateur += partieLocale;
            modele.remove_prefix(16);
        } else {
            utilisateur += modele.front();
            modele.remove_prefix(1);
        }
    }
    return utilisateur;
}

bool OAuth2Possible(const FournisseurCourrier& fournisseur)
{
    // The order matters: each optional is tested before it is dereferenced.
    return fournisseur.oauth2 && !fournisseur.oauth2->identifiant.empty() && fournisseur.imap
        && std::find(fournisseur.imap->connexions.begin(), fournisseur.imap->connexions.end(), Connexion::OAuth2)
        != fournisseur.imap->connexions.end();
}

}  // namespace workflow
