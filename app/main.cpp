// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include <clocale>
#include <cstdio>
#include <string_view>

#include "esd/vidage_memoire.h"
#include "icone.h"
#include "tform1.h"
#include "traduction.h"

namespace {

constexpr const char* Usage
    = "Usage : talvorin [--version | --help]\n"
      "  Ouvre la fenêtre de Talvorin, qui dépouille les questionnaires renvoyés par courriel.\n"
      "  --version  affiche la version ;\n"
      "  --help     affiche cette aide.\n";

// Without a screen Qt would abort with a trace that tells the user nothing.
bool EcranDisponible()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char* argv[])
{
    // The window holds passwords: no core dump may carry them.
    esd::InterditVidageMemoire();
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::puts("talvorin " TALVORIN_VERSION);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (!EcranDisponible()) {
        std::fputs("Talvorin ne peut pas s'ouvrir : aucun écran n'est disponible pour afficher sa fenêtre.\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    // Qt took the user's locale for the C library too: its numbers, which
    // libraries write into files, keep the notation talvorin-cli writes.
    // What the window shows goes through QLocale, which this leaves alone.
    std::setlocale(LC_NUMERIC, "C");
    if (!TraduitQtEnFrancais()) {
        std::fputs("Les boîtes de dialogue de Qt resteront en anglais : ses traductions sont absentes "
                   "(installer le paquet qt6-translations-l10n).\n",
            stderr);
    }
    QApplication::setWindowIcon(IconeTalvorin());
    QGuiApplication::setDesktopFileName(QStringLiteral(TALVORIN_ID));
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
