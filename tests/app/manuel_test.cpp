// SPDX-License-Identifier: GPL-3.0-or-later
// The user's manual: F1 and the "Aide" button open it, in the window, at the
// section of the page in front; its links and pictures lead to its files.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "fenetremanuel.h"
#include "outils.h"
#include "tform1.h"

namespace {

// A tab's caption as shown: the ampersand that marks the letter of the Alt key is not.
QString SansMnemonique(QString texte)
{
    return texte.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
}

}  // namespace

class ManuelTest : public QObject {
    Q_OBJECT

private slots:
    void opensAtTheSectionOfThePageInFront_data();
    void opensAtTheSectionOfThePageInFront();
    void linksAndPicturesLeadToTheManualsFiles();
};

void ManuelTest::opensAtTheSectionOfThePageInFront_data()
{
    QTest::addColumn<bool>("parF1");
    QTest::newRow("F1") << true;
    QTest::newRow("Aide") << false;
}

// Every page has its section, whose title is the page's caption; a page the
// manual has no section of (the About page) opens its summary.
void ManuelTest::opensAtTheSectionOfThePageInFront()
{
    QFETCH(bool, parF1);
    test::DonneesUtilisateur donnees;
    TForm1 Form1;
    Form1.show();
    Form1.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Form1));
    QTabWidget& pages = *Form1.PageControlPrincipal;
    for (int index = 0; index < pages.count(); ++index) {
        pages.setCurrentIndex(index);
        const QString page = pages.widget(index)->objectName();
        if (parF1)
            QTest::keyClick(pages.currentWidget(), Qt::Key_F1);
        else
            test::Controle<QToolButton>(Form1, "ButtonAide")->click();
        auto* manuel = Form1.findChild<FenetreManuel*>();
        QVERIFY2(manuel && manuel->isVisible(), qPrintable(page));
        const auto* navigateur = test::Controle<QTextBrowser>(*manuel, "NavigateurManuel");
        QVERIFY2(QFileInfo::exists(navigateur->source().toLocalFile()), qPrintable(page));
        const QString attendu = page == QLatin1String("TabSheetAPropos") ? QStringLiteral("Manuel de Talvorin")
                                                                         : SansMnemonique(pages.tabText(index));
        QVERIFY2(navigateur->documentTitle().startsWith(attendu),
            qPrintable(page + QStringLiteral(": ") + navigateur->documentTitle()));
        QCOMPARE(manuel->windowTitle(), navigateur->documentTitle());
        manuel->close();
        Form1.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form1));
    }
}

void ManuelTest::linksAndPicturesLeadToTheManualsFiles()
{
    const QDir dossier(FenetreManuel::dossier());
    QVERIFY(dossier.exists(QStringLiteral("index.html")));
    const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#:]+)\""));
    const QStringList fichiers = dossier.entryList({QStringLiteral("*.html")});
    for (const QString& nom : fichiers) {
        QFile fichier(dossier.filePath(nom));
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QString texte = QString::fromUtf8(fichier.readAll());
        for (const QRegularExpressionMatch& lien : reference.globalMatch(texte))
            QVERIFY2(dossier.exists(lien.captured(1)), qPrintable(nom + QStringLiteral(": ") + lien.captured(1)));
    }
}

namespace test {

int LanceTestsManuel(int argc, char** argv)
{
    ManuelTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace test

#include "manuel_test.moc"
