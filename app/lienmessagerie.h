// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QObject;

// Hands a mailto: link to the desktop's mail program through xdg-open, as
// Qt would, but learns whether it worked: xdg-open missing, not started, or
// ending in an error ("no method available" where no program takes mail
// links, the usual case of webmail users) each call `echec`, once, after
// this has returned. A failure later than a mail program takes to open is
// that program's own, once it has opened, and calls nothing.
void OuvreLienMessagerie(const QString& lien, QObject* parent, std::function<void()> echec);
