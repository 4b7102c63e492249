// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a provider accepts from one sender: the pace of the messages and
// whether its server keeps a copy of them in the Sent folder itself. A
// provider's own figures replace the defaults; the defaults stay under what
// the common providers accept from a private account.

namespace workflow {

struct ReglesEnvoi {
    unsigned parMinute = 20;
    unsigned parJour = 300;
    // The server files a copy of each message it sends (Gmail): no copy is
    // added by the program then.
    bool copieParLeServeur = false;
};

}  // namespace workflow
