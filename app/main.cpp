#include <QApplication>

#include <cstdio>

#include "icone.h"
#include "tform1.h"

namespace {

// Without a screen Qt would abort with a trace that tells the user nothing.
bool EcranDisponible()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char* argv[])
{
    if (!EcranDisponible()) {
        std::fputs("Talvorin ne peut pas s'ouvrir : aucun écran n'est disponible pour afficher sa fenêtre.\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setWindowIcon(IconeTalvorin());
    QGuiApplication::setDesktopFileName(QStringLiteral("talvorin"));
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
