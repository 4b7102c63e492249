// SPDX-License-Identifier: GPL-3.0-or-later
#include "graduation.h"

#include <algorithm>
#include <cmath>

double PasDeGraduation(double plusGrand, int marquesMax)
{
    const double juste = std::max(1.0, plusGrand / std::max(1, marquesMax));
    const double puissance = std::pow(10.0, std::floor(std::log10(juste)));
    for (const double facteur : {1.0, 2.0, 5.0})
        if (facteur * puissance >= juste)
            return facteur * puissance;
    return 10 * puissance;
}
