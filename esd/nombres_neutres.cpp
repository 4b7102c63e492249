// SPDX-License-Identifier: GPL-3.0-or-later
#include "esd/nombres_neutres.h"

namespace esd {

NombresNeutres::NombresNeutres() : precedente_(uselocale(locale_t{}))
{
    // The thread's locale but its numbers: messages and characters stay the user's.
    if (const locale_t copie = duplocale(precedente_)) {
        neutre_ = newlocale(LC_NUMERIC_MASK, "C", copie);
        if (!neutre_)
            freelocale(copie);
    }
    if (!neutre_)
        neutre_ = newlocale(LC_ALL_MASK, "C", locale_t{});
    if (neutre_)
        uselocale(neutre_);
}

NombresNeutres::~NombresNeutres()
{
    if (!neutre_)
        return;
    uselocale(precedente_);
    freelocale(neutre_);
}

}  // namespace esd
