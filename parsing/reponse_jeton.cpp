// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/reponse_jeton.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace parsing {

namespace {

// A value of another type counts as absent: a numeric "error" reads as empty.
std::string Chaine(const nlohmann::json& objet, const char* cle)
{
    const auto trouve = objet.find(cle);
    return trouve != objet.end() && trouve->is_string() ? trouve->get<std::string>() : std::string();
}

// A token goes into a protocol line: printable ASCII only.
bool EstJetonValide(const std::string& jeton)
{
    // An empty token passes, as the refresh token may be missing; the access token is tested for
    // that separately.
    return jeton.size() <= 16384 && std::all_of(jeton.begin(), jeton.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

}  // namespace

std::optional<ReponseJeton> LisReponseJeton(std::string_view json)
{
    // No exception: a malformed document gives a discarded value.
    const nlohmann::json document = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    ReponseJeton reponse;
    reponse.erreur = Chaine(document, "error");
    // A refusal wins over everything else: the tokens are not even read when an error code is
    // present.
    if (!reponse.erreur.empty())
        return reponse;
    reponse.jetonAcces = Chaine(document, "access_token");
    reponse.jetonRafraichissement = Chaine(document, "refresh_token");
    std::string type = Chaine(document, "token_type");
    // Lower-cased for the comparison below, so "Bearer" and "BEARER" are both accepted.
    std::transform(type.begin(), type.end(), type.begin(),
        [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    // A negative lifetime becomes 0; a string such as "3600" or a fraction is ignored and leaves
    // 0, the value for not said.
    if (const auto expire = document.find("expires_in"); expire != document.end() && expire->is_number_integer())
        reponse.expireDans = std::max<long long>(0, expire->get<long long>());
    if (reponse.jetonAcces.empty() || type != "bearer" || !EstJetonValide(reponse.jetonAcces)
        || !EstJetonValide(reponse.jetonRafraichissement))
        return std::nullopt;
    return reponse;
}

}  // namespace parsing
