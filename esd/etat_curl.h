// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a libcurl transfer's outcome means for a mail connection; shared by
// the connections to the server that receives and the one that sends.

#include <curl/curl.h>

#include "esd/connexion_courrier.h"

namespace esd {

EtatConnexion EtatDeCurl(CURL* curl, CURLcode code);

}  // namespace esd
