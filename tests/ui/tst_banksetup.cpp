#include "ConfigIni.h"
#include "DataSourceRegistry.h"
#include "Global.h"
#include "Installation.h"
#include "Prompt.h"
#include "TestHome.h"
#include "frmBK.h"
#include "modNew.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What the user does in the window.
struct Entry {
    int kind = -1; // item data of the chosen kind; -1: none chosen
    QString code;
    QString name;
    bool isPublic = false;
    bool other = false;
    bool rrb = false;
};

} // namespace
Q_DECLARE_METATYPE(Entry)
namespace {

template<typename W>
W *child(QDialog *d, const char *name)
{
    auto *w = d->findChild<W *>(QLatin1String(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// A click on the option's indicator, where the button takes it.
void clickOption(QRadioButton *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

void chooseKind(QDialog *d, int kind)
{
    auto *combo = child<QComboBox>(d, "cmbBank_Type");
    const int index = combo->findData(kind);
    combo->setCurrentIndex(index);
    emit combo->activated(index); // the user's click on the entry
}

// Shows the window, makes it active and fills it in as the user would.
void fill(QDialog *d, const Entry &e)
{
    d->show();
    QApplication::setActiveWindow(d);
    QVERIFY(QTest::qWaitForWindowActive(d));
    if (e.kind >= 0)
        chooseKind(d, e.kind);
    auto *code = child<QLineEdit>(d, "txtBankCode");
    code->setFocus();
    QTest::keyClicks(code, e.code);
    auto *name = child<QLineEdit>(d, "txtBankName");
    name->setFocus();
    QTest::keyClicks(name, e.name);
    if (e.isPublic)
        clickOption(child<QRadioButton>(d, "oGPublic"));
    if (e.other)
        clickOption(child<QRadioButton>(d, "oGPrivate"));
    if (e.rrb)
        clickOption(child<QRadioButton>(d, "oGRRBs"));
}

void save(QDialog *d) { QTest::mouseClick(child<QPushButton>(d, "cmdSave"), Qt::LeftButton); }

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestBankSetup : public QObject
{
    Q_OBJECT

private slots:
    void firstStartGoesOn();
    void saves_data();
    void saves();
    void checks_data();
    void checks();
    void kindChangesCodeLength();
    void closedWithoutSaving();
    void registrationKeepsExisting();
    void firstStartBesideAnotherInstallation();
    void missingDatabaseFile();
    void failedWriteIsReported();
};

// A fresh machine: no configuration, no data sources, no databases.
void TestBankSetup::firstStartGoesOn()
{
    TestHome home;
    modNew::setBankSetupRunner(&frmBK::Run);
    int runs = 0;
    Prompt::pushModalHandler([&](QDialog *d) {
        ++runs;
        // Loading the window has registered the data sources and made the files.
        [&] {
            QCOMPARE(d->windowTitle(), QStringLiteral("Enter Bank :"));
            QCOMPARE(DataSourceRegistry::databaseFile(kConnMain), Installation::mainDatabaseFile(home.folder()));
            QCOMPARE(DataSourceRegistry::databaseFile(kConnMaster), Installation::masterDatabaseFile(home.folder()));
            QVERIFY(Installation::isDatabaseFile(Installation::mainDatabaseFile(home.folder())));
            QVERIFY(Installation::isDatabaseFile(Installation::masterDatabaseFile(home.folder())));
            fill(d, {0, QStringLiteral("021"), QStringLiteral("FIRST BANK"), false, true, true});
        }();
        save(d);
        return d->result();
    });
    int ended = -1;
    modNew::setEndProgramHandler([&](int c) { ended = c; });

    QVERIFY(modNew::Main());
    QCOMPARE(runs, 1);
    QCOMPARE(ended, -1);
    QVERIFY(Prompt::shown().isEmpty());
    QVERIFY(gConnMain().isOpen() && gConnMaster().isOpen());
    QCOMPARE(gBankID, QStringLiteral("021"));
    QCOMPARE(gBankName, QStringLiteral("FIRST BANK"));
    QCOMPARE(gBankType, QStringLiteral("0"));
    QCOMPARE(gIsPublic, QStringLiteral("0"));
    QCOMPARE(gRRB, QStringLiteral("True"));
    // The keys in their order, nothing else.
    QCOMPARE(readFile(modNew::ConfigFile()).replace("\r\n", "\n").trimmed(),
             QByteArray("[INSTALL]\nBANKTYPE=0\nBANKID=021\nBANKNAME=FIRST BANK\nISPUBLIC=0\nRRB=True"));
}

void TestBankSetup::saves_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QStringList>("written"); // BANKTYPE, BANKID, BANKNAME, ISPUBLIC, RRB
    QTest::newRow("public sector bank")
        << Entry{0, "1", "STATE BANK", true, false, false} << QStringList{"0", "1", "STATE BANK", "1", "False"};
    QTest::newRow("other bank, RRB")
        << Entry{0, "123", "GRAMIN BANK", false, true, true} << QStringList{"0", "123", "GRAMIN BANK", "0", "True"};
    QTest::newRow("co-operative bank")
        << Entry{1, "12345", "CO-OP BANK", false, false, false} << QStringList{"1", "12345", "CO-OP BANK", "0", "False"};
    QTest::newRow("financial institution, name with blanks")
        << Entry{2, "777", "  FIN  INST ", false, false, false} << QStringList{"2", "777", "FIN  INST", "0", "False"};
}

void TestBankSetup::saves()
{
    QFETCH(Entry, entry);
    QFETCH(QStringList, written);
    TestHome home;
    ConfigIni(modNew::ConfigFile()).writeKeys("OTHER", {{"KEEP", "me"}});
    frmBK window;
    fill(&window, entry);
    save(&window);
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(window.result(), int(QDialog::Accepted));

    const ConfigIni ini(modNew::ConfigFile());
    const QStringList keys{"BANKTYPE", "BANKID", "BANKNAME", "ISPUBLIC", "RRB"};
    const QList<QString *> values{&gBankType, &gBankID, &gBankName, &gIsPublic, &gRRB};
    for (int i = 0; i < keys.size(); ++i) {
        QCOMPARE(ini.readKey("INSTALL", keys[i]), written[i]);
        // The running program holds what was written, as typed.
        QCOMPARE(values[i]->trimmed(), written[i]);
    }
    QCOMPARE(ini.readKey("OTHER", "KEEP"), QStringLiteral("me"));
    // Start-up reads the keys back.
    QVERIFY(modNew::ReadConfiguration());
    QCOMPARE(gBankName, written[2]);
}

void TestBankSetup::checks_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("1 no kind") << Entry{-1, "12", "B", true} << "Select Bank Type" << "cmbBank_Type";
    QTest::newRow("2 no code") << Entry{0, "", "B", true} << "Enter Bank Code " << "txtBankCode";
    QTest::newRow("2 letters only") << Entry{0, "ab", "B", true} << "Enter Bank Code " << "txtBankCode";
    QTest::newRow("3 blank name") << Entry{0, "12", "   ", true} << "Enter Bank Name" << "txtBankName";
    QTest::newRow("4 public and RRB")
        << Entry{0, "12", "B", true, false, true} << " You cannot Select Public Sector Bank As RRB" << "oGPrivate";
    QTest::newRow("4 before 5") << Entry{0, "12", "B", false, false, true}
                                << "Select Public or Private type" << "oGPrivate";
    QTest::newRow("5 neither option") << Entry{0, "12", "B"} << "Select Public or Private type" << "oGPrivate";
}

void TestBankSetup::checks()
{
    QFETCH(Entry, entry);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestHome home;
    frmBK window;
    fill(&window, entry);
    save(&window);
    const auto shown = Prompt::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, message);
    QCOMPARE(shown[0].title, Global::AppTitle());
    QCOMPARE(int(shown[0].icon), int(Prompt::Icon::None));
    QCOMPARE(shown[0].buttons, Prompt::Buttons(Prompt::Ok));
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(window.isVisible());
    QVERIFY(!QFile::exists(modNew::ConfigFile()));
    QVERIFY(gBankID.isEmpty() && gBankType.isEmpty());
}

void TestBankSetup::kindChangesCodeLength()
{
    TestHome home;
    frmBK window;
    auto *code = child<QLineEdit>(&window, "txtBankCode");
    fill(&window, {-1, "1234567x", "NAME"});
    // Until a kind is chosen the options are hidden and the code takes 5 digits.
    QCOMPARE(code->text(), QStringLiteral("12345"));
    QVERIFY(!child<QGroupBox>(&window, "Frame1")->isVisible());
    QVERIFY(!child<QRadioButton>(&window, "oGRRBs")->isVisible());

    chooseKind(&window, 0);
    QVERIFY(code->text().isEmpty());
    code->setFocus();
    QTest::keyClicks(code, "98765");
    QCOMPARE(code->text(), QStringLiteral("987"));
    QVERIFY(child<QRadioButton>(&window, "oGPublic")->isVisible());
    QVERIFY(child<QRadioButton>(&window, "oGRRBs")->isVisible());
    clickOption(child<QRadioButton>(&window, "oGPublic"));
    clickOption(child<QRadioButton>(&window, "oGRRBs"));
    // RRB stays chosen once chosen.
    clickOption(child<QRadioButton>(&window, "oGRRBs"));
    QVERIFY(child<QRadioButton>(&window, "oGRRBs")->isChecked());

    // A co-operative bank: code emptied, 5 digits, options hidden but kept.
    chooseKind(&window, 1);
    QVERIFY(code->text().isEmpty());
    QVERIFY(!child<QGroupBox>(&window, "Frame1")->isVisible());
    QVERIFY(!child<QRadioButton>(&window, "oGRRBs")->isVisible());
    QVERIFY(child<QRadioButton>(&window, "oGPublic")->isChecked());
    code->setFocus();
    QTest::keyClicks(code, "1234567");
    QCOMPARE(code->text(), QStringLiteral("12345"));

    // Saved as what it is: not public, not an RRB.
    save(&window);
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
    QCOMPARE(gBankType, QStringLiteral("1"));
    QCOMPARE(gIsPublic, QStringLiteral("0"));
    QCOMPARE(gRRB, QStringLiteral("False"));
}

void TestBankSetup::closedWithoutSaving()
{
    TestHome home;
    modNew::setBankSetupRunner(&frmBK::Run);
    Prompt::pushModalHandler([](QDialog *d) {
        fill(d, {0, "12", "BANK", true});
        d->close();
        return d->result();
    });
    int ended = -1;
    modNew::setEndProgramHandler([&](int c) { ended = c; });
    QVERIFY(!modNew::Main());
    QCOMPARE(ended, 0);
    QVERIFY(!QFile::exists(modNew::ConfigFile()));
    QVERIFY(gBankID.isEmpty());
}

void TestBankSetup::registrationKeepsExisting()
{
    TestHome home;
    const QString elsewhere = home.folder() + QStringLiteral("/elsewhere/ZEVKUL.db");
    QVERIFY(DataSourceRegistry::registerDataSource(kConnMain, elsewhere));
    {
        frmBK window;
    }
    // The administrator is told, in one message naming both folders.
    QCOMPARE(Prompt::shownTexts(),
             QStringList{QStringLiteral("The data source \"zirere\" is registered for the databases in %1/elsewhere, not "
                                        "for those of this program folder, %1. The program will work on the databases "
                                        "in %1/elsewhere; the registration is left as it is.")
                             .arg(home.folder())});
    Prompt::takeShown();
    QCOMPARE(DataSourceRegistry::databaseFile(kConnMain), elsewhere);
    QCOMPARE(DataSourceRegistry::databaseFile(kConnMaster), Installation::masterDatabaseFile(home.folder()));
    QVERIFY(Installation::isDatabaseFile(Installation::masterDatabaseFile(home.folder())));

    // Existing database files are kept as they are.
    const QByteArray before = readFile(Installation::masterDatabaseFile(home.folder()));
    QFile::remove(DataSourceRegistry::registryFile());
    {
        frmBK window;
    }
    QCOMPARE(readFile(Installation::masterDatabaseFile(home.folder())), before);
    QCOMPARE(DataSourceRegistry::databaseFile(kConnMain), Installation::mainDatabaseFile(home.folder()));
    QVERIFY(Prompt::shown().isEmpty());
}

// A first start in a new program folder on a machine where the data sources
// are registered for another installation: the registrations stay, nothing
// is created here, and the administrator is told before the login which
// databases the program works on.
void TestBankSetup::firstStartBesideAnotherInstallation()
{
    QTemporaryDir other; // outlives the connections the start opens on it
    TestHome home;
    QVERIFY(Installation::createDatabases(other.path()) && Installation::registerDataSources(other.path()));
    const QByteArray registry = readFile(DataSourceRegistry::registryFile());
    modNew::setBankSetupRunner(&frmBK::Run);
    Prompt::pushModalHandler([](QDialog *d) {
        fill(d, {0, QStringLiteral("789"), QStringLiteral("NEW BANK"), true});
        save(d);
        return d->result();
    });
    QStringList toldBeforeLogin;
    modNew::setLoginLauncher([&] { toldBeforeLogin = Prompt::shownTexts(); });

    QVERIFY(modNew::Main());
    QCOMPARE(toldBeforeLogin.size(), 1);
    QVERIFY2(toldBeforeLogin[0].startsWith(QStringLiteral("The data sources \"zirere\" and \"kulmdbmaster\" are "
                                                           "registered for the databases in %1, not for those of "
                                                           "this program folder, %2.")
                                               .arg(other.path(), home.folder())),
             qPrintable(toldBeforeLogin[0]));
    QCOMPARE(Prompt::takeShown().size(), 1);
    QCOMPARE(readFile(DataSourceRegistry::registryFile()), registry);
    QCOMPARE(QDir(home.folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"config.INI"});
    QCOMPARE(gConnMain().databaseName(), Installation::mainDatabaseFile(other.path()));
}

void TestBankSetup::missingDatabaseFile()
{
    TestHome home;
    // A program folder that cannot hold the files.
    qputenv("ZEVKUL_HOME", QFile::encodeName(home.folder() + QStringLiteral("/missing/folder")));
    {
        frmBK window;
        QCOMPARE(Prompt::shownTexts(), QStringList{QStringLiteral("Database file doesn't exist!")});
        QCOMPARE(int(Prompt::shown()[0].icon), int(Prompt::Icon::Critical));
        QVERIFY(!DataSourceRegistry::isRegistered(kConnMain));
        QVERIFY(!DataSourceRegistry::isRegistered(kConnMaster));
        // The window stays usable.
        fill(&window, {1, "12", "BANK"});
        QCOMPARE(child<QLineEdit>(&window, "txtBankCode")->text(), QStringLiteral("12"));
    }
}

void TestBankSetup::failedWriteIsReported()
{
    TestHome home;
    QVERIFY(QDir().mkpath(modNew::ConfigFile())); // no file can be written there
    frmBK window;
    fill(&window, {1, "12", "BANK"});
    save(&window);
    const auto shown = Prompt::shown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].text.contains(modNew::ConfigFile()));
    QCOMPARE(int(shown[0].icon), int(Prompt::Icon::Critical));
    // Nothing set, the window still open for another try.
    QVERIFY(window.isVisible());
    QVERIFY(gBankID.isEmpty() && gBankType.isEmpty());
}

QTEST_MAIN(TestBankSetup)
#include "tst_banksetup.moc"
