// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QWidget>

#include "rapporterreur.h"

class Reprise;
class Session;

// A page of the window. Its controls are laid out on a surface inside a
// scroll area that fills the page: on a screen smaller than the window the
// page scrolls, so every control can still be reached; with room for its
// controls, the page shows without scroll bars.
class Page : public QWidget {
    Q_OBJECT

public:
    // `nom` names the page; its caption is the title of its surface's layout.
    Page(Session& session, const QString& nom, QWidget* parent);

    QString titre() const;
    // Where the focus goes when an action brings the page to the front: the
    // control that the next keystroke is for. None keeps it where it is.
    virtual QWidget* controleDArrivee() const { return nullptr; }
    // What the page keeps of where the user was, when the window closes,
    // and takes back at the next start.
    virtual void gardeEtat(Reprise&) const {}
    virtual void reprendEtat(const Reprise&) {}
    // Puts the controls in their places now rather than when the page first
    // shows: the window is sized and placed from them before that.
    void disposeControles();

protected:
    // Where the page builds its controls.
    QWidget* surface() const { return surface_; }
    Session& session() const { return session_; }

    // Runs the page's `gestionnaire` at each click of `bouton`, or once;
    // an error it throws is reported in a message box, and to the session.
    template <class P> void relie(QAbstractButton* bouton, void (P::*gestionnaire)())
    {
        connect(bouton, &QAbstractButton::clicked, this, [this, gestionnaire] { lance(gestionnaire); });
    }
    template <class P> void lance(void (P::*gestionnaire)())
    {
        if (!RapporteErreurs(window(), [this, gestionnaire] { (static_cast<P*>(this)->*gestionnaire)(); }))
            signaleEchec();
    }

    void signaleEchec();

private:
    Session& session_;
    QWidget* surface_;
};
