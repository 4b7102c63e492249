// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the system answered, said to the user: every failure of a file or
// folder operation is explained here and only here.

#include <string>

namespace esd {

// The cause behind a system error number, in French, with what to do:
// "le disque est plein ; libérez de la place, puis recommencez."
std::string ExpliqueErreur(int numero);

}  // namespace esd
