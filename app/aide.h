// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <initializer_list>

class QPlainTextEdit;

// The help text shown in the memo of that name, as the memo's lines: the
// resource file ends its last line with a line break, the memo does not.
QString TexteAide(const QString& nomMemo);

// Shows in each memo its help text.
void AfficheAides(std::initializer_list<QPlainTextEdit*> memos);
