#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# KDE's wallet service as the desktop shows it on its first use: the wallet
# is created by a wizard before the user, who takes longer over it than
# D-Bus waits for a call (25 s). Its opening answers once the wizard is
# closed: accepted, or cancelled ("annule"). Entries live in memory.
# Runs on the test's own session bus, never the user's.
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.kde.KWallet"
DUREE_DE_L_ASSISTANT_MS = int(sys.argv[2]) if len(sys.argv) > 2 else 30000
ANNULE = len(sys.argv) > 1 and sys.argv[1] == "annule"
POIGNEE = 7


class Portefeuille(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/modules/kwalletd5")
        self.entrees = {}
        self.ouvert = False
        self.en_attente = []
        self.assistant = None

    def ferme_l_assistant(self):
        self.ouvert = not ANNULE
        for repond in self.en_attente:
            repond(POIGNEE if self.ouvert else -1)
        self.en_attente = []
        return False

    @dbus.service.method(INTERFACE, out_signature="b")
    def isEnabled(self):
        return True

    @dbus.service.method(INTERFACE, out_signature="s")
    def networkWallet(self):
        return "kdewallet"

    @dbus.service.method(INTERFACE, out_signature="s")
    def localWallet(self):
        return "kdewallet"

    @dbus.service.method(INTERFACE, in_signature="sxs", out_signature="i", async_callbacks=("repond", "echoue"))
    def open(self, portefeuille, fenetre, application, repond, echoue):
        if self.ouvert:
            repond(POIGNEE)
            return
        self.en_attente.append(repond)
        if self.assistant is None:
            self.assistant = GLib.timeout_add(DUREE_DE_L_ASSISTANT_MS, self.ferme_l_assistant)

    @dbus.service.method(INTERFACE, in_signature="iss", out_signature="b")
    def hasFolder(self, poignee, dossier, application):
        return any(d == dossier for d, _ in self.entrees)

    @dbus.service.method(INTERFACE, in_signature="iss", out_signature="b")
    def createFolder(self, poignee, dossier, application):
        return True

    @dbus.service.method(INTERFACE, in_signature="isss", out_signature="b")
    def hasEntry(self, poignee, dossier, cle, application):
        return (dossier, cle) in self.entrees

    @dbus.service.method(INTERFACE, in_signature="isss", out_signature="i")
    def entryType(self, poignee, dossier, cle, application):
        return 1 if (dossier, cle) in self.entrees else 0

    @dbus.service.method(INTERFACE, in_signature="isss", out_signature="s")
    def readPassword(self, poignee, dossier, cle, application):
        return self.entrees.get((dossier, cle), "")

    @dbus.service.method(INTERFACE, in_signature="issss", out_signature="i")
    def writePassword(self, poignee, dossier, cle, valeur, application):
        self.entrees[(dossier, cle)] = valeur
        return 0

    @dbus.service.method(INTERFACE, in_signature="isss", out_signature="i")
    def removeEntry(self, poignee, dossier, cle, application):
        return 0 if self.entrees.pop((dossier, cle), None) is not None else -1


dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
portefeuille = Portefeuille(bus)
nom = dbus.service.BusName("org.kde.kwalletd5", bus)
GLib.MainLoop().run()
