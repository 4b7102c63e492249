// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt on Linux names a drop-down list by the text it shows, leaving its label
// to the "labelled by" relation, which not every screen reader follows: a
// list given an accessible name (its label's) is named by it instead, its
// value staying its text; one without keeps Qt's name. Installed once, for
// the whole application, before the lists it names are first asked for.
void InstalleNomsAccessibles();
