// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a connection signs in: by the password (whichever SASL mechanism the
// server offers), or by an OAuth2 access token through SASL OAUTHBEARER
// (RFC 7628) or XOAUTH2, as libcurl speaks them.

#include "esd/connexion_courrier.h"

namespace esd {

// `curl` is the connection's libcurl handle.
void ChoisitConnexionSasl(void* curl, const ParametresConnexion& parametres);
// libcurl keeps a copy of the secret as long as the handle: none is needed
// past the login.
void OublieSecretSasl(void* curl);

}  // namespace esd
