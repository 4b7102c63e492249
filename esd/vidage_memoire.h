// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace esd {

// From now on the process leaves no core dump, and no other process of the
// user may read its memory: called once a sign-in secret (an OAuth2 token)
// is held in memory.
void InterditVidageMemoire();

}  // namespace esd
