// SPDX-License-Identifier: GPL-3.0-or-later
// The window against a slow server of the tests' own (serveur-hostile.py):
// the dialog counts the messages as they arrive, and "Annuler" stops the
// download at once and files what arrived whole.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "outils.h"
#include "tdirectoryedit.h"
#include "tform1.h"

namespace {

// Defaulting to QWidget lets a caller that only needs a page, such as setCurrentWidget, omit the
// type.
template <class Type = QWidget> Type* C(const TForm1& Form1, const char* nom)
{
    return test::Controle<Type>(Form1, nom);
}

// The slow server, for as long as the test runs.
class ServeurLent {
public:
    // Blocks until the child has printed its first line, which is the port it listens on. If
    // python3 can't be started, the child exits, the pipe reaches end of file, the line stays
    // empty and atoi gives port 0.
    explicit ServeurLent(const std::string& certificats)
    {
        int tuyau[2];
        if (::pipe(tuyau) != 0)
            return;
        pid_ = ::fork();
        // The death signal takes the server down even when the test process dies before the
        // destructor runs. _exit leaves without running the exit handlers copied from the parent.
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::dup2(tuyau[1], 1);
            ::dup2(::open("/dev/null", O_WRONLY), 2);
            ::close(tuyau[0]);
            ::execlp("python3", "python3", TALVORIN_SERVEUR_HOSTILE, "lent", certificats.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(tuyau[1]);
        std::string ligne;
        char c = 0;
        // End of file is only seen because the parent has closed its own copy of the write end.
        while (::read(tuyau[0], &c, 1) == 1 && c != '\n')
            ligne += c;
        ::close(tuyau[0]);
        port_ = std::atoi(ligne.c_str());
    }
    ~ServeurLent()
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace

class ServeurLentTest : public QObject {
    Q_OBJECT

private slots:
    void cancelStopsTheDownloadAtOnceAndFilesWhatArrived();
};

void ServeurLentTest::cancelStopsTheDownloadAtOnceAndFilesWhatArrived()
{
    const char* serveurs = std::getenv("TALVORIN_DOVECOT");
    if (!serveurs)
        QSKIP("no test certificates (TALVORIN_DOVECOT)");
    const std::filesystem::path certificats = std::filesystem::path(serveurs) / "principal";
    // Declared before the window, so it is destroyed after it and the server outlives the client.
    const ServeurLent serveur(certificats.string());
    QVERIFY(serveur.port() != 0);
    test::DonneesUtilisateur donnees;
    const test::DossierTemporaire corrigible;
    TForm1 Form1;
    Form1.show();
    Form1.PageControlPrincipal->setCurrentWidget(C(Form1, "TabSheetImportation"));
    C<TDirectoryEdit>(Form1, "DirectoryEditCorrigible")->setDirectory(test::Texte(corrigible.chemin().string()));
    C<QRadioButton>(Form1, "RadioButtonCompteImap")->click();
    C<QLineEdit>(Form1, "EditServeur")->setText(QStringLiteral("localhost"));
    C<QSpinBox>(Form1, "SpinBoxPort")->setValue(serveur.port());
    C<QLineEdit>(Form1, "EditUtilisateur")->setText(QStringLiteral("jeanne"));
    C<QLineEdit>(Form1, "EditAutorite")->setText(test::Texte((certificats / "autorite.crt").string()));
    // Real key events also emit textEdited, which setText does not.
    QTest::keyClicks(C<QLineEdit>(Form1, "EditMotDePasse"), QStringLiteral("secret-de-test"));
    C<QComboBox>(Form1, "ComboBoxDossier")->setCurrentText(QStringLiteral("INBOX"));

    // Two seconds in, about a fifth of the 200 messages have come.
    QString libelle;
    // Armed before the click because click() returns only once the collection is over; the timer
    // fires in the event loop running meanwhile. The label is read before cancel() can change or
    // remove the dialog.
    QTimer::singleShot(2000, &Form1, [&] {
        auto* dialogue = Form1.findChild<QProgressDialog*>();
        QVERIFY(dialogue);
        libelle = dialogue->labelText();
        dialogue->cancel();
    });
    // Lines already in the memo are counted so that mid(avant) keeps only those of this
    // collection.
    const qsizetype avant = test::LignesMemo(C<QPlainTextEdit>(Form1, "MemoDepouillement")).size();
    QElapsedTimer duree;
    duree.start();
    C<QPushButton>(Form1, "ButtonCollecterCourrier")->click();
    // At a fifth in two seconds, the whole download would take about ten, so staying under five
    // shows that cancelling cut it short.
    QVERIFY2(duree.elapsed() < 5000, qPrintable(QString::number(duree.elapsed())));
    QVERIFY2(libelle.startsWith(QStringLiteral("Téléchargement : ")) && libelle.contains(QStringLiteral(" / 200 ")),
        qPrintable(libelle));

    const QStringList lignes = test::LignesMemo(C<QPlainTextEdit>(Form1, "MemoDepouillement")).mid(avant);
    const auto interruption = std::find_if(lignes.begin(), lignes.end(),
        [](const QString& ligne) { return ligne.startsWith(QStringLiteral("Téléchargement interrompu après ")); });
    QVERIFY2(interruption != lignes.end(), qPrintable(lignes.join(QLatin1Char('\n'))));
    // Fields count from 0: in "Téléchargement interrompu après 40 ..." field 3 is "40". Text that
    // is no number gives 0 and fails the next check.
    const int gardes = interruption->section(QLatin1Char(' '), 3, 3).toInt();
    QVERIFY2(gardes > 0 && gardes < 200, qPrintable(*interruption));
    // Counts the direct entries of the folder, one per message kept.
    const auto classees = std::distance(
        std::filesystem::directory_iterator(corrigible.chemin() / "Lent"), std::filesystem::directory_iterator());
    QCOMPARE(classees, gardes);
}

namespace test {

int LanceTestsServeurLent(int argc, char** argv)
{
    // The widgets need a QApplication, which the caller must have created. The result is 0 when
    // all passed.
    ServeurLentTest tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace test

#include "serveur_lent_test.moc"
