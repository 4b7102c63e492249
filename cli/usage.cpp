// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/usage.h"

#include <iostream>

#include "cli/sorties.h"
#include "workflow/messages_cli.h"

namespace cli {

int ErreurUsage()
{
    std::cerr << workflow::messages::UsageCli();
    return SortieUsage;
}

int ErreurUsage(const std::string& lignes)
{
    std::cerr << "Usage :\n" << lignes;
    return SortieUsage;
}

}  // namespace cli
