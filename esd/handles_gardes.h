// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Open files the process keeps past the task that opened them: answers
// waiting for their names (FichierEnAttente), message files kept from their
// first look to their reading (FichierGarde). They share one budget, so
// that however many there are, the files every task opens and closes as it
// goes always find room.

namespace esd {

// Takes one of the handles the process may keep open at once; false when
// all are taken.
bool PrendsHandleGarde();
void RendsHandleGarde();

}  // namespace esd
