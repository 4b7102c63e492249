// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace esd {

// The folder of the running program, its separator kept; empty when the
// system does not say.
std::string DossierDeLExecutable();

}  // namespace esd
