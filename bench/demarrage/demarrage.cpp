// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the application as the program does and quits as soon as its window
// is on screen: the time of the whole process is the start-up time.

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include "icone.h"
#include "tform1.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(IconeTalvorin());
    TForm1 Form1;
    Form1.show();
    QTimer attente;
    QObject::connect(&attente, &QTimer::timeout, [&] {
        if (Form1.windowHandle() && Form1.windowHandle()->isExposed())
            QApplication::quit();
    });
    attente.start(0);
    return QApplication::exec();
}
