#include "Db.h"
#include "Global.h"
#include "HelpLookup.h"
#include "HelpResolvers.h"
#include "Prompt.h"
#include "TestHome.h"
#include "modNew.h"
#include "frmGrid.h"

#include "MDIMain.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// What the fixture resolvers were asked.
struct Call {
    int helpCode = 0;
    QVariant code;
    QString argument;
    QString condition;
};
QList<Call> gCalls;

constexpr int kNumberCodes[] = {1, 5, 6, 17, 10, 11, 12};
constexpr int kTextCodes[] = {2, 3, 4, 7, 8, 9, 13, 15, 16, 19, 20, 91, 92, 93};

// Resolvers that answer from the code itself: "N<help code>:<code>", the
// stored code "S<code>", and no name for the code "none".
void registerFixtureResolvers()
{
    HelpResolvers::clear();
    gCalls.clear();
    auto add = [](int helpCode) {
        HelpResolvers::set(helpCode, [helpCode](const QVariant &code, const QString &argument) {
            gCalls.append({helpCode, code, argument, {}});
            HelpResolvers::Answer a;
            a.readThrough = kConnMaster;
            if (code.toString() == QLatin1String("fail")) {
                a.error = DbError::other(QStringLiteral("disk I/O error"), 10);
                return a;
            }
            if (code.toString() != QLatin1String("none"))
                a.name = QStringLiteral("N%1:%2").arg(helpCode).arg(code.toString());
            a.storedCode = QStringLiteral("S") + code.toString();
            return a;
        });
    };
    for (int c : kNumberCodes)
        add(c);
    for (int c : kTextCodes)
        add(c);
    HelpResolvers::setCodeList([](const QString &type, const QString &code, const QString &condition) {
        gCalls.append({0, code, type, condition});
        HelpResolvers::Answer a;
        a.readThrough = kConnMaster;
        if (code != QLatin1String("none"))
            a.name = QStringLiteral("T%1:%2").arg(type, code);
        return a;
    });
}

// A window with a key field, as a data-entry window would have.
class EntryWindow : public QWidget
{
    Q_OBJECT
public:
    EntryWindow()
    {
        auto *layout = new QVBoxLayout(this);
        other = new QLineEdit(this);
        field = new QLineEdit(this);
        layout->addWidget(other);
        layout->addWidget(field);
    }
    Q_INVOKABLE void Pro_GetData()
    {
        ++loads;
        fieldHadFocus = field->hasFocus();
        textAtLoad = field->text();
    }
    QLineEdit *field = nullptr;
    QLineEdit *other = nullptr;
    int loads = 0;
    bool fieldHadFocus = false;
    QString textAtLoad;
};

QTableView *gridOf(QDialog *d)
{
    return d->findChild<QTableView *>(QStringLiteral("dbgrid"));
}

} // namespace

class TestHelpLookup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void namesOfEveryHelpCode_data();
    void namesOfEveryHelpCode();
    void storedCodeRewritesOnlyFor5920();
    void codeListFilterOnlyFor57And61();
    void databaseFailureIsNotInvalidCode();
    void emptyCodeIsLookedUpOnce();
    void lookupWritesBackTheChoice();
    void lookupOfCodeWithoutName();
    void lookupCancelledOrFailing();
    void lookupConnectionPerHelpCode_data();
    void lookupConnectionPerHelpCode();

private:
    std::unique_ptr<TestHome> m_home;
};

void TestHelpLookup::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->install());
    registerFixtureResolvers();
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_ST (ST_TRAN_ID, ST_CD, ST_NAME) VALUES (1, '07', 'ALPHA'), "
                                   "(2, '12', 'BETA'), (3, '19', 'GAMMA')"));
}

void TestHelpLookup::cleanup()
{
    QCOMPARE(Prompt::pendingAnswers(), 0);
    modNew::setActiveWindowProvider({});
    HelpResolvers::clear();
    m_home.reset();
}

void TestHelpLookup::namesOfEveryHelpCode_data()
{
    QTest::addColumn<int>("helpCode");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("received"); // what the resolver got; invalid when not asked

    // Whole numbers, converted strictly: halves go to the even number.
    for (int c : {1, 5, 6, 17}) {
        const QString n = QString::number(c);
        QTest::addRow("%d number", c) << c << " 42 " << "" << QStringLiteral("N%1:42").arg(c) << QVariant(qint32(42));
        QTest::addRow("%d fraction", c) << c << "12.5" << "" << QStringLiteral("N%1:12").arg(c) << QVariant(qint32(12));
        QTest::addRow("%d not a number", c) << c << "12AB" << "" << "" << QVariant();
        QTest::addRow("%d empty", c) << c << "" << "" << "" << QVariant();
        QTest::addRow("%d too large", c) << c << "3000000000" << "" << "" << QVariant();
    }
    // The leading number, rounded; text without one reads as 0.
    for (int c : {10, 11, 12}) {
        QTest::addRow("%d leading number", c) << c << "13.5X" << "01" << QStringLiteral("N%1:14").arg(c) << QVariant(qint32(14));
        QTest::addRow("%d no number", c) << c << "AB" << "" << QStringLiteral("N%1:0").arg(c) << QVariant(qint32(0));
    }
    for (int c : {2, 3, 4, 7, 8, 9, 13, 15, 16, 19, 20, 91, 92, 93})
        QTest::addRow("%d text", c) << c << "007" << "ARG" << QStringLiteral("N%1:007").arg(c) << QVariant(QStringLiteral("007"));
    QTest::addRow("code without a name") << 2 << "none" << "" << "" << QVariant(QStringLiteral("none"));

    // Code lists: the fixed code type of each help code, or the argument's for 18.
    const QList<QPair<int, QString>> types{{51, "3"},   {52, "24"},  {53, "4"},   {54, "23"}, {56, "6"},  {57, "2"},
                                           {58, "7"},   {59, "25"},  {60, "50"},  {61, "51"}, {62, "10"}, {63, "12"},
                                           {64, "13"},  {65, "55"},  {66, "9"},   {67, "56"}, {68, "17"}, {69, "18"},
                                           {70, "57"},  {71, "70"},  {72, "19"},  {73, "8"},  {101, "14"}, {102, "15"},
                                           {103, "60"}, {104, "5"},  {105, "02"}};
    for (const auto &[c, type] : types)
        QTest::addRow("%d code list", c) << c << "4" << "IGNORED" << QStringLiteral("T%1:4").arg(type) << QVariant(QStringLiteral("4"));
    QTest::addRow("18 type from argument") << 18 << "4" << "51" << "T51:4" << QVariant(QStringLiteral("4"));

    // No rule: always empty, nothing asked.
    for (int c : {0, 14, 55, 21, 74, 106, -1})
        QTest::addRow("%d no rule", c) << c << "1" << "" << "" << QVariant();
}

void TestHelpLookup::namesOfEveryHelpCode()
{
    QFETCH(int, helpCode);
    QFETCH(QString, code);
    QFETCH(QString, argument);
    QFETCH(QString, name);
    QFETCH(QVariant, received);

    QLineEdit field;
    field.setText(code);
    QCOMPARE(modNew::GetHelpDescription(helpCode, code, nullptr, argument), name);
    QVERIFY(!modNew::LastLookupFailed());
    if (!received.isValid()) {
        QVERIFY(gCalls.isEmpty());
        return;
    }
    QCOMPARE(gCalls.size(), 1);
    QCOMPARE(gCalls.first().code.metaType(), received.metaType());
    QCOMPARE(gCalls.first().code, received);
    if (gCalls.first().helpCode != 0)
        QCOMPARE(gCalls.first().argument, argument); // the resolver receives the help argument
}

void TestHelpLookup::storedCodeRewritesOnlyFor5920()
{
    QLineEdit field;
    for (int c : {5, 9, 20}) {
        field.setText("3");
        QCOMPARE(modNew::GetHelpDescription(c, "3", &field), QStringLiteral("N%1:3").arg(c));
        QCOMPARE(field.text(), QStringLiteral("S3"));
    }
    // Also without a name: the field shows what the master stores.
    field.setText("none");
    QCOMPARE(modNew::GetHelpDescription(9, "none", &field), QString());
    QCOMPARE(field.text(), QStringLiteral("Snone"));
    for (int c : {1, 2, 3, 8, 15, 19}) {
        field.setText("3");
        QVERIFY(!modNew::GetHelpDescription(c, "3", &field).isEmpty());
        QCOMPARE(field.text(), QStringLiteral("3"));
    }
    // A code that cannot be converted leaves the field alone.
    field.setText("X");
    QCOMPARE(modNew::GetHelpDescription(5, "X", &field), QString());
    QCOMPARE(field.text(), QStringLiteral("X"));
}

void TestHelpLookup::codeListFilterOnlyFor57And61()
{
    const QString naio = "Code not in ('05','06')";
    for (int c : {57, 61, 60, 18}) {
        gCalls.clear();
        modNew::GetHelpDescription(c, "05", nullptr, "9", naio);
        QCOMPARE(gCalls.size(), 1);
        QCOMPARE(gCalls.first().condition, (c == 57 || c == 61) ? naio : QString());
    }
}

void TestHelpLookup::databaseFailureIsNotInvalidCode()
{
    QLineEdit field;
    field.setText("fail");
    QCOMPARE(modNew::GetHelpDescription(9, "fail", &field), QString());
    QVERIFY(modNew::LastLookupFailed());
    QCOMPARE(modNew::LastLookupError().description, QStringLiteral("disk I/O error"));
    QCOMPARE(field.text(), QStringLiteral("fail")); // nothing rewritten on a failure
    QVERIFY(Prompt::shown().isEmpty());
    // The next lookup starts afresh; a code without a name is no failure.
    QCOMPARE(modNew::GetHelpDescription(2, "none"), QString());
    QVERIFY(!modNew::LastLookupFailed());
}

// The name of the empty code, which every new return asks for, is looked
// up once per help code, argument and condition; the names of codes, and
// answers that rewrite their field, are looked up each time. New resolvers
// or connections opened anew look it up again.
void TestHelpLookup::emptyCodeIsLookedUpOnce()
{
    const auto asked = [](int helpCode, const QString &code) {
        return std::count_if(gCalls.cbegin(), gCalls.cend(),
                             [&](const Call &c) { return c.helpCode == helpCode && c.code.toString() == code; });
    };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(modNew::GetHelpDescription(2, QString()), QStringLiteral("N2:"));
        QCOMPARE(modNew::GetHelpDescription(3, QString(), nullptr, QStringLiteral("07")), QStringLiteral("N3:"));
        QCOMPARE(modNew::GetHelpDescription(57, QString()), QStringLiteral("T2:"));
        QCOMPARE(modNew::GetHelpDescription(2, QStringLiteral("07")), QStringLiteral("N2:07"));
        QVERIFY(!modNew::LastLookupFailed());
    }
    QCOMPARE(asked(2, QString()), 1);
    QCOMPARE(asked(3, QString()), 1);
    QCOMPARE(asked(0, QString()), 1); // the code list
    QCOMPARE(asked(2, QStringLiteral("07")), 3);
    modNew::GetHelpDescription(3, QString(), nullptr, QStringLiteral("12"));
    QCOMPARE(asked(3, QString()), 2);

    QLineEdit field;
    for (int i = 0; i < 2; ++i)
        modNew::GetHelpDescription(9, QString(), &field);
    QCOMPARE(asked(9, QString()), 2);
    QCOMPARE(field.text(), QStringLiteral("S"));

    registerFixtureResolvers();
    modNew::GetHelpDescription(2, QString());
    QCOMPARE(asked(2, QString()), 1);
    QVERIFY(modNew::OpenConnections()); // as the login does
    modNew::GetHelpDescription(2, QString());
    QCOMPARE(asked(2, QString()), 2);

    // No name outlives a write that reaches the connection it was read
    // through: its own, or one the other connection commits to its file.
    modNew::GetHelpDescription(2, QString());
    QCOMPARE(asked(2, QString()), 2);
    QVERIFY(Db::run(gConnMaster(), "UPDATE ParameterMaster SET Remarks = 'here'"));
    modNew::GetHelpDescription(2, QString());
    QCOMPARE(asked(2, QString()), 3);
    QVERIFY(Db::run(gConnMain(), "UPDATE other.ParameterMaster SET Remarks = 'there'"));
    modNew::GetHelpDescription(2, QString());
    QCOMPARE(asked(2, QString()), 4);
    // A write that reaches neither the connection nor its files keeps it.
    QVERIFY(Db::run(gConnMain(), "UPDATE APPL_USER SET User_Name = User_Name"));
    modNew::GetHelpDescription(2, QString());
    QCOMPARE(asked(2, QString()), 4);

    // A name read through no connection is looked up each time.
    HelpResolvers::set(4, [](const QVariant &code, const QString &) {
        gCalls.append({4, code, {}, {}});
        return HelpResolvers::Answer{};
    });
    for (int i = 0; i < 2; ++i)
        modNew::GetHelpDescription(4, QString());
    QCOMPARE(asked(4, QString()), 2);
}

void TestHelpLookup::lookupWritesBackTheChoice()
{
    // The data-entry window as the active child of the main window.
    MDIMain main;
    main.show();
    auto *entry = new EntryWindow;
    QMdiSubWindow *sub = main.mdiArea()->addSubWindow(entry);
    sub->show();
    main.mdiArea()->setActiveSubWindow(sub);
    QApplication::setActiveWindow(&main);
    QCOMPARE(modNew::ActiveLookupWindow(), entry);
    EntryWindow &window = *entry;
    window.field->setText("1");
    window.other->setFocus();

    QString caption;
    Prompt::pushModalHandler([&](QDialog *d) {
        caption = d->windowTitle();
        QTest::keyClicks(gridOf(d), "9"); // "1" from the field, then "9": state 19
        QTest::keyClick(gridOf(d), Qt::Key_Return);
        return d->result();
    });
    QCOMPARE(modNew::ShowLookup(2, window.field, QString(), true), std::optional<QString>(QStringLiteral("N2:19")));
    QCOMPARE(caption, QStringLiteral("States"));
    QCOMPARE(window.field->text(), QStringLiteral("19"));
    QCOMPARE(window.loads, 1);
    QVERIFY(window.fieldHadFocus);
    QCOMPARE(window.textAtLoad, QStringLiteral("19"));

    // The field's condition reaches the grid; no key field, no load.
    int rows = 0;
    Prompt::pushModalHandler([&](QDialog *d) {
        rows = gridOf(d)->model()->rowCount();
        QTest::keyClick(gridOf(d), Qt::Key_Return);
        return d->result();
    });
    QCOMPARE(modNew::ShowLookup(2, window.field, "ST_CD < '12'"), std::optional<QString>(QStringLiteral("N2:07")));
    QCOMPARE(rows, 1);
    QCOMPARE(window.field->text(), QStringLiteral("07"));
    QCOMPARE(window.loads, 1);
}

void TestHelpLookup::lookupOfCodeWithoutName()
{
    // The code list being maintained (18) keeps a chosen code without a name;
    // the others empty the field. Either way a code was chosen: its name is
    // the empty text, not nothing.
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ParameterMaster (CodeType, Code, Description) VALUES ('ZZ', 'none', 'x')"));
    QLineEdit field;
    auto chooseFirst = [](QDialog *d) {
        QTest::keyClick(gridOf(d), Qt::Key_Return);
        return d->result();
    };
    Prompt::pushModalHandler(chooseFirst);
    field.setText("none");
    QCOMPARE(modNew::ShowLookup(18, &field, "CodeType='ZZ'", false, "ZZ"), std::optional<QString>(QString()));
    QCOMPARE(field.text(), QStringLiteral("none"));

    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_ST (ST_TRAN_ID, ST_CD, ST_NAME) VALUES (9, 'none', 'NONE')"));
    Prompt::pushModalHandler(chooseFirst);
    field.setText("none");
    QCOMPARE(modNew::ShowLookup(2, &field, "ST_CD='none'"), std::optional<QString>(QString()));
    QCOMPARE(field.text(), QString());
}

void TestHelpLookup::lookupCancelledOrFailing()
{
    EntryWindow window;
    modNew::setActiveWindowProvider([&window] { return &window; });
    window.field->setText("12");
    Prompt::pushModalHandler([](QDialog *d) {
        QTest::keyClick(gridOf(d), Qt::Key_Down);
        QTest::keyClick(gridOf(d), Qt::Key_Escape);
        return d->result();
    });
    QVERIFY(!modNew::ShowLookup(2, window.field, QString(), true));
    QCOMPARE(window.field->text(), QStringLiteral("12"));
    QCOMPARE(window.loads, 0);

    // A help code without a definition shows nothing and changes nothing.
    QVERIFY(!modNew::ShowLookup(14, window.field, QString(), true));
    QCOMPARE(window.field->text(), QStringLiteral("12"));

    // The chosen code cannot be checked: the failure is reported as such and
    // the field keeps its text, never changed on the way (what hangs on its
    // text stays as it was).
    QVERIFY(Db::run(gConnMaster(), "INSERT INTO ZEV_KUL_M_ST (ST_TRAN_ID, ST_CD, ST_NAME) VALUES (8, 'fail', 'X')"));
    const QSignalSpy changes(window.field, &QLineEdit::textChanged);
    Prompt::pushAnswer(Prompt::Ok);
    Prompt::pushModalHandler([](QDialog *d) {
        QTest::keyClick(gridOf(d), Qt::Key_Return);
        return d->result();
    });
    QVERIFY(!modNew::ShowLookup(2, window.field, "ST_CD='fail'", true));
    QCOMPARE(window.field->text(), QStringLiteral("12"));
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(Prompt::shown().first().title, Global::AppTitle());
    QCOMPARE(Prompt::shown().first().text, QStringLiteral("The database could not be read: disk I/O error. Nothing was changed."));
    QVERIFY(!Prompt::shownTexts().contains("Invalid Code"));
    QCOMPARE(window.loads, 0);
    QCOMPARE(changes.count(), 0);
}

void TestHelpLookup::lookupConnectionPerHelpCode_data()
{
    QTest::addColumn<int>("helpCode");
    QTest::addColumn<QString>("connection");
    for (int c : {10, 11, 19, 20, 91, 92, 93})
        QTest::addRow("%d", c) << c << kConnMain;
    for (int c : {1, 2, 3, 5, 8, 9, 17, 18, 61, 105})
        QTest::addRow("%d", c) << c << kConnMaster;
}

void TestHelpLookup::lookupConnectionPerHelpCode()
{
    QFETCH(int, helpCode);
    QFETCH(QString, connection);
    QString used;
    Prompt::pushModalHandler([&used](QDialog *d) {
        used = frmGrid::shared().conGrid.connectionName();
        QTest::keyClick(gridOf(d), Qt::Key_Escape);
        return d->result();
    });
    QLineEdit field;
    modNew::ShowLookup(helpCode, &field);
    QCOMPARE(used, connection);
    QVERIFY(Prompt::shown().isEmpty()); // every lookup's definition reads on its connection
}

QTEST_MAIN(TestHelpLookup)
#include "tst_helplookup.moc"
