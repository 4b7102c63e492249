// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sentences of a collection from a mail server and of the keyring.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "esd/connexion_courrier.h"

namespace workflow::messages {

std::string Telechargement(std::size_t faits, std::size_t total);
// With the bytes of the messages arrived whole, and of all those awaited.
std::string Telechargement(std::size_t faits, std::size_t total, std::uint64_t octets, std::uint64_t octetsTotal);
std::string TelechargementInterrompu(std::size_t faits, std::size_t total);

std::string ErreurConnexion(esd::EtatConnexion etat, const std::string& hote, unsigned port, const std::string& raison,
    std::chrono::seconds delai);
std::string DossierServeurAbsent(const std::string& dossier);
std::string DossierServeurVide(const std::string& dossier);
std::string BoiteIndisponible(const std::string& dossier, const std::string& raison);
std::string RefusDuServeur(const std::string& hote, const std::string& raison);
std::string ReponseNonConforme(const std::string& hote);
std::string UidValidityInstable(const std::string& hote);
// More than any answer to what was asked may hold.
std::string ReponseDemesuree(const std::string& hote);
std::string ConnexionCoupee(const std::string& hote);
std::string MessagesNonEnvoyes(const std::string& hote, std::size_t nombre);
std::string CopieLocaleImpossible(const std::string& dossier);
std::string SansDossierDeDonnees();
std::string MiseDeCoteSupprimee(const std::string& dossier);

// A report line: the message stays on the server.
std::string MessageTropGrand(std::uint32_t uid, std::uint64_t taille, std::uint64_t limite);
std::string MessageNonGarde(std::uint32_t uid, const std::string& dossier);

std::string AdresseServeurInvalide(const std::string& adresse);
// Never repeats the address, nor the password in it.
std::string MotDePasseDansLAdresse();
std::string SansMotDePasse();
std::string TrousseauIndisponible();
// The window's form.
std::string CompteIncomplet();
std::string MotDePasseASaisir();
// Said on page 3 from the start while a password is kept for the account.
std::string MotDePasseDansLeTrousseau(const std::string& compte);
std::string MotDePasseOublie(const std::string& compte);
constexpr const char* OublierLeMotDePasse = "Ou&blier le mot de passe";

}  // namespace workflow::messages
