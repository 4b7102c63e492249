// SPDX-License-Identifier: GPL-3.0-or-later
#include "parsing/libxml2.h"

#include <libxml/parser.h>

namespace parsing {

void PrepareLibxml2()
{
    // The language runs a static's initialiser once, even when threads arrive together; latecomers
    // wait.
    static const bool prete = [] {
        xmlInitParser();
        return true;
    }();
    (void)prete;
}

}  // namespace parsing
