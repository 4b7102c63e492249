// SPDX-License-Identifier: GPL-3.0-or-later
#include "workflow/message_questionnaire.h"

#include <algorithm>
#include <array>
#include <random>

namespace workflow {

namespace {

bool EstAscii(std::string_view texte)
{
    for (const char c : texte) {
        const auto octet = static_cast<unsigned char>(c);
        if (octet >= 0x80 || (octet < 0x20 && c != '\t'))
            return false;
    }
    return true;
}

// An encoded word may not be longer than 75 characters (RFC 2047): the
// text is cut between characters, never inside one.
constexpr std::size_t LongueurMotCode = 75;
constexpr std::string_view DebutMot = "=?UTF-8?Q?";

std::string CodeQ(std::string_view caractere)
{
    constexpr char Hexa[] = "0123456789ABCDEF";
    std::string code;
    for (const char c : caractere) {
        const auto octet = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '!' || c == '*'
            || c == '+' || c == '-' || c == '/')
            code += c;
        else if (c == ' ')
            code += '_';
        else
            code += {'=', Hexa[octet >> 4], Hexa[octet & 15]};
    }
    return code;
}

// Plain ASCII that fits on its header line as it stands; anything else goes
// in encoded words, which fold.
bool TientSurLaLigne(std::string_view texte, std::size_t dejaPris)
{
    return EstAscii(texte) && dejaPris + texte.size() < 76;
}

// A display name as a quoted string, or in encoded words.
std::string NomAffiche(std::string_view nom, std::size_t dejaPris)
{
    // Room for the quotes, their escapes and the address that follows.
    if (!TientSurLaLigne(
            nom, dejaPris + 2 + 2 * static_cast<std::size_t>(std::count_if(nom.begin(), nom.end(), [](char c) {
                return c == '"' || c == '\\';
            }))))
        return MotsCodes(nom, dejaPris);
    std::string cite = "\"";
    for (const char c : nom) {
        if (c == '"' || c == '\\')
            cite += '\\';
        cite += c;
    }
    return cite + "\"";
}

std::string Adresse(const Correspondant& correspondant, std::size_t dejaPris)
{
    if (correspondant.nom.empty())
        return "<" + correspondant.adresse + ">";
    return NomAffiche(correspondant.nom, dejaPris) + " <" + correspondant.adresse + ">";
}

std::string Date(std::time_t date)
{
    std::tm tm{};
    gmtime_r(&date, &tm);
    std::array<char, 64> texte{};
    std::strftime(texte.data(), texte.size(), "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return texte.data();
}

}  // namespace

std::string NouveauMessageId(std::string_view adresseExpediteur)
{
    static thread_local std::mt19937_64 hasard{std::random_device{}()};
    constexpr char Chiffres[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string id = "talvorin.";
    std::uniform_int_distribution<std::size_t> tirage(0, 35);
    for (int i = 0; i < 24; ++i)
        id += Chiffres[tirage(hasard)];
    const std::size_t arobase = adresseExpediteur.rfind('@');
    const std::string_view domaine
        = arobase == std::string_view::npos ? std::string_view("localhost") : adresseExpediteur.substr(arobase + 1);
    return "<" + id + "@" + std::string(domaine) + ">";
}

std::string MotsCodes(std::string_view texte, std::size_t dejaPris)
{
    if (TientSurLaLigne(texte, dejaPris))
        return std::string(texte);
    std::string resultat;
    std::string mot;
    std::size_t largeur = dejaPris;
    const auto termine = [&]() {
        if (mot.empty())
            return;
        resultat += (resultat.empty() ? "" : "\r\n ") + std::string(DebutMot) + mot + "?=";
        mot.clear();
    };
    for (std::size_t i = 0; i < texte.size();) {
        std::size_t fin = i + 1;
        while (fin < texte.size() && (static_cast<unsigned char>(texte[fin]) & 0xC0) == 0x80)
            ++fin;
        const std::string code = CodeQ(texte.substr(i, fin - i));
        const std::size_t place = std::min(LongueurMotCode, 76 - std::min<std::size_t>(largeur, 60));
        if (DebutMot.size() + mot.size() + code.size() + 2 > place) {
            termine();
            largeur = 1;
        }
        mot += code;
        i = fin;
    }
    termine();
    return resultat;
}

std::string MessageDuQuestionnaire(const QuestionnaireRedige& questionnaire, const MessageAEcrire& message)
{
    std::string octets;
    octets += "From: " + Adresse(message.expediteur, 6) + "\r\n";
    octets += "To: " + Adresse(message.destinataire, 4) + "\r\n";
    octets += "Subject: " + MotsCodes(message.objet, 9) + "\r\n";
    octets += "Date: " + Date(message.date) + "\r\n";
    octets += "Message-ID: " + message.messageId + "\r\n";
    if (!message.suiteDe.empty()) {
        octets += "In-Reply-To: " + message.suiteDe + "\r\n";
        octets += "References: " + message.suiteDe + "\r\n";
    }
    octets += "MIME-Version: 1.0\r\n";
    octets += "Content-Type: text/plain; charset=UTF-8\r\n";
    octets += "Content-Transfer-Encoding: quoted-printable\r\n";
    octets += "\r\n";
    octets += EnQuotedPrintable(CorpsDuQuestionnaire(questionnaire, message.destinataire.nom, message.avant));
    return octets;
}

}  // namespace workflow
