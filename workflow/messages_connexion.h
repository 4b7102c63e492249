// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sentences of the account form and of signing in by a provider's page
// (OAuth2), for the window and talvorin-cli alike.

#include <chrono>
#include <string>

namespace workflow::messages {

// The page the browser shows once back from the provider.
std::string TitreRetourReussi();
std::string TexteRetourReussi();
std::string TitreRetourEchoue();
std::string TexteRetourEchoue();

std::string OuvrezLAdresse(const std::string& adresse);
std::string AttenteNavigateur();
std::string ConnexionAnnulee();
std::string NavigateurSansReponse(std::chrono::minutes delai);
std::string AutorisationRefusee();
std::string RetourNonConforme();
std::string AutorisationRetiree();
std::string ServeurConnexionInjoignable(const std::string& hote);
std::string ServeurConnexionIncomprehensible(const std::string& hote);
std::string CertificatServeurConnexion(const std::string& hote);
std::string PortLocalIndisponible();
std::string AutorisationEnregistree(const std::string& compte);
std::string AutorisationNonGardee();
std::string ConnexionParLaPageRequise(const std::string& adresse);
std::string ConnexionImpossibleSansFournisseur(const std::string& adresse);

// What the form says of a provider.
std::string FournisseurReconnu(const std::string& nom);
std::string ReglagesDuDomaine(const std::string& domaine);
std::string DomaineInconnu(const std::string& domaine);
std::string MotDePasseDApplication(const std::string& nom);
std::string SansAucunMotDePasse(const std::string& nom);
std::string SansIdentifiantMotDePasseDApplication(const std::string& nom);
std::string SansIdentifiantNiMotDePasse(const std::string& nom);
std::string ConnexionParLaPagePossible(const std::string& nom);
std::string AutorisationGardee();

}  // namespace workflow::messages
