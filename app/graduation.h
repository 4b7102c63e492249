// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The marks of a chart's axis of counts.

// The step between two marks, from 0 to past `plusGrand` in at most
// `marquesMax` steps: 1, 2 or 5 times a power of ten, so that the marks read
// as people count (0, 2000, 4000 …, not 0, 1348, 2696 …), and never less
// than 1, a count being whole.
double PasDeGraduation(double plusGrand, int marquesMax);
