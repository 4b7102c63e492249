// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt on Linux names a drop-down list by the text it shows, leaving its label
// to the "labelled by" relation, which not every screen reader follows: a
// list given an accessible name is named by it instead, one with a label
// (a label whose buddy it is) by that label, its value staying its text;
// one with neither keeps Qt's name. Installed once, for the whole
// application, before the lists it names are first asked for.
void InstalleNomsAccessibles();
