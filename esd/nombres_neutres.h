// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <locale.h>

namespace esd {

// While it lives, the C library writes and reads numbers on this thread with
// a decimal point and no grouping, whatever locale the process runs in: for
// a library that prints numbers into a file format that fixes their
// notation. The window runs in the user's locale, where "1,5" is the
// notation; the file formats want "1.5".
class NombresNeutres {
public:
    NombresNeutres();
    ~NombresNeutres();
    NombresNeutres(const NombresNeutres&) = delete;
    NombresNeutres& operator=(const NombresNeutres&) = delete;

private:
    locale_t precedente_ = nullptr;
    locale_t neutre_ = nullptr;
};

}  // namespace esd
