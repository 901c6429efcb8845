// Generated data passes the windows' own rules: an office and a return of
// each kind the generator makes are loaded into their windows, every box a
// clerk can type into is typed over with the value it shows, and the window
// saves: no message refuses anything, and the stored row is what it was,
// value for value and type for type.

#include "Db.h"
#include "GeneratedInstallation.h"
#include "Global.h"
#include "MDIMain.h"
#include "Prompt.h"
#include "TestHome.h"
#include "WindowDriver.h"
#include "WindowRegistry.h"
#include "Wiring.h"
#include "modNew.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

using namespace WindowDriver;

namespace {

constexpr double kScale = 0.01; // 250 offices, 1,000 returns of each kind

const QString kSaveQuestion = QStringLiteral("Do you really want to Save?");
const QString kSaved = QStringLiteral("Record saved");

// Every column of the row, each as its type and its value written out in
// full, so that a value stored in another form or type shows.
QStringList storedRow(const QString &table, const QString &key, const QVariant &value)
{
    QStringList columns;
    QSqlQuery info(gConnMain());
    if (!info.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(table)))
        return {QStringLiteral("cannot read the columns of ") + table};
    while (info.next()) {
        const QString c = info.value(0).toString();
        columns << QStringLiteral("'%1=' || typeof(\"%1\") || ':' || quote(\"%1\")").arg(c);
    }
    QSqlQuery row(gConnMain());
    row.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns.join(QLatin1Char(',')), table, key));
    row.addBindValue(value);
    QStringList out;
    if (!row.exec() || !row.next())
        return {QStringLiteral("no row %1 in %2").arg(value.toString(), table)};
    for (int c = 0; c < row.record().count(); ++c)
        out << row.value(c).toString();
    return out;
}

} // namespace

class TestGeneratedData : public QObject
{
    Q_OBJECT

    TestHome m_home;
    std::unique_ptr<Host> m_host;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void savesUnchanged_data();
    void savesUnchanged();
};

void TestGeneratedData::initTestCase()
{
    QString error;
    QVERIFY2(openGeneratedInstallation(m_home.folder(), kScale, &error), qPrintable(error));
    gUserID = QStringLiteral("ADMIN");
    WindowRegistry::clear();
    wireAll();
    m_host = std::make_unique<Host>();
    QVERIFY(m_host->ready());
}

void TestGeneratedData::cleanupTestCase()
{
    m_host.reset();
}

void TestGeneratedData::savesUnchanged_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("keyBox");
    QTest::addColumn<QString>("which");

    const QString branch = QStringLiteral("BRNCH_BK_CD = '%1' AND BRNCH_TYPE = '00' AND ").arg(gBankID);
    const struct {
        const char *name, *window, *table, *key, *keyBox;
        QString which;
    } cases[] = {
        {"open branch", "frmBranchMaster", "ZEV_KUL_M_BRNCH", "BRNCH_BRNCH_NO", "txtBRNCH_BRNCH_NO",
         branch + "BRNCH_WRK_STAT_IND = '0' AND BRNCH_AD_CAT = '' AND BRNCH_CURR_CH_TYP = ''"},
        {"closed branch", "frmBranchMaster", "ZEV_KUL_M_BRNCH", "BRNCH_BRNCH_NO", "txtBRNCH_BRNCH_NO",
         branch + "BRNCH_WRK_STAT_IND = '2'"},
        {"authorised dealer", "frmBranchMaster", "ZEV_KUL_M_BRNCH", "BRNCH_BRNCH_NO", "txtBRNCH_BRNCH_NO",
         branch + "BRNCH_AD_CAT = 'A'"},
        {"currency chest", "frmBranchMaster", "ZEV_KUL_M_BRNCH", "BRNCH_BRNCH_NO", "txtBRNCH_BRNCH_NO",
         branch + "BRNCH_CURR_CH_TYP = '1'"},
        {"Proforma I branch", "mnuProforma1_A", "ZEV_KUL_T_PRFM1", "PRFM1_ID", "txtPRFM1_ID",
         "PRFM1_BRNCH_TYPE = '00'"},
        {"Proforma I NAIO", "mnuProforma1_B", "ZEV_KUL_T_PRFM1", "PRFM1_ID", "txtPRFM1_ID",
         "PRFM1_BRNCH_TYPE = '01'"},
        {"Proforma II change", "mnuProforma2_A", "ZEV_KUL_T_PRFM2", "PRFM2_ID", "txtPRFM2_ID",
         "PRFM2_BRNCH_TYPE = '00' AND PRFM2_N_WRK_STAT_IND = '0'"},
        {"Proforma II closure", "mnuProforma2_A", "ZEV_KUL_T_PRFM2", "PRFM2_ID", "txtPRFM2_ID",
         "PRFM2_BRNCH_TYPE = '00' AND PRFM2_N_WRK_STAT_IND = '2'"},
        {"Proforma II merger", "mnuProforma2_A", "ZEV_KUL_T_PRFM2", "PRFM2_ID", "txtPRFM2_ID",
         "PRFM2_BRNCH_TYPE = '00' AND PRFM2_N_WRK_STAT_IND = '1'"},
        {"Proforma II NAIO change", "mnuProforma2_B", "ZEV_KUL_T_PRFM2", "PRFM2_ID", "txtPRFM2_ID",
         "PRFM2_BRNCH_TYPE = '01' AND PRFM2_N_WRK_STAT_IND = '0'"},
        {"Proforma II NAIO closure", "mnuProforma2_B", "ZEV_KUL_T_PRFM2", "PRFM2_ID", "txtPRFM2_ID",
         "PRFM2_BRNCH_TYPE = '01' AND PRFM2_N_WRK_STAT_IND = '7'"},
    };
    for (const auto &c : cases)
        QTest::newRow(c.name) << c.window << c.table << c.key << c.keyBox << c.which;
}

void TestGeneratedData::savesUnchanged()
{
    QFETCH(QString, window);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, keyBox);
    QFETCH(QString, which);

    const auto number = Db::scalar(gConnMain(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1 LIMIT 1")
                                                    .arg(key, table, which));
    QVERIFY2(number && !number->isNull(), "the generator made no such row");
    const QStringList before = storedRow(table, key, *number);

    QWidget *w = m_host->main()->openWindow(window);
    QVERIFY(w);
    Prompt::takeShown();
    auto *keyLine = child<QLineEdit>(w, qPrintable(keyBox));
    QVERIFY(keyLine);
    // An office by its number typed; a return from its lookup (F2), its
    // number typed into the list and chosen with Enter.
    if (table == QLatin1String("ZEV_KUL_M_BRNCH")) {
        enter(keyLine, number->toString());
    } else {
        const QString typed = number->toString();
        Prompt::pushModalHandler([typed](QDialog *d) {
            auto *list = d->findChild<QTableView *>(QStringLiteral("dbgrid"));
            QTest::keyClicks(list, typed);
            QTest::keyClick(list, Qt::Key_Return);
            return d->result();
        });
        focus(keyLine);
        QTest::keyClick(keyLine, Qt::Key_F2);
    }
    QCOMPARE(Prompt::shownTexts().join(u'\n'), QString());
    QCOMPARE(keyLine->text(), number->toString());

    // Each value as a clerk would type it: the box's own rules (the
    // characters it takes, its length, the check when it is left) keep it as
    // it was loaded. A box that another one fills as it is typed (a NAIO's
    // number from its base branch) is typed again afterwards, as a clerk would.
    QHash<QWidget *, QString> loaded;
    auto text = [](QWidget *box) {
        if (auto *line = qobject_cast<QLineEdit *>(box))
            return line->text();
        return static_cast<QPlainTextEdit *>(box)->toPlainText();
    };
    forEveryPage(w, [&] {
        for (QWidget *box : w->findChildren<QWidget *>()) {
            auto *line = qobject_cast<QLineEdit *>(box);
            auto *plain = qobject_cast<QPlainTextEdit *>(box);
            if ((!line && !plain) || box == keyLine || !box->isVisible() || !box->isEnabled()
                || (line && (line->isReadOnly() || !line->inputMask().isEmpty())) || (plain && plain->isReadOnly())
                || text(box).isEmpty() || loaded.contains(box))
                continue;
            loaded.insert(box, text(box));
        }
    });
    QVERIFY(!loaded.isEmpty());
    for (int pass = 0; pass < 2; ++pass) {
        QSet<QWidget *> typed;
        forEveryPage(w, [&] {
            for (auto it = loaded.cbegin(); it != loaded.cend(); ++it) {
                QWidget *box = it.key();
                if (!box->isVisible() || typed.contains(box) || (pass > 0 && text(box) == it.value()))
                    continue;
                typed.insert(box);
                focus(box);
                if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
                    plain->selectAll();
                QTest::keyClicks(box, it.value());
                QVERIFY2(Prompt::shownTexts().isEmpty(),
                         qPrintable(box->objectName() + QStringLiteral(" typed: ") + Prompt::shownTexts().join(u'\n')));
                QVERIFY2(text(box) == it.value(), qPrintable(QStringLiteral("%1: \"%2\" typed gives \"%3\"")
                                                                 .arg(box->objectName(), it.value(), text(box))));
            }
        });
    }
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it)
        QCOMPARE(text(it.key()), it.value());

    // Saved from the toolbar, the focus still in the last box typed: asked,
    // and nothing refused (a branch in which nothing changed is not stored
    // again, so it is not reported saved).
    Prompt::takeShown();
    answer(Prompt::Yes);
    m_host->toolbar(QStringLiteral("Save"));
    const QStringList shown = Prompt::shownTexts();
    QVERIFY2(shown == QStringList({kSaveQuestion, kSaved}) || shown == QStringList({kSaveQuestion}),
             qPrintable(shown.join(u'\n')));
    QCOMPARE(Prompt::pendingAnswers(), 0);
    // The save's own stamp aside, every column as it was.
    const QStringList after = storedRow(table, key, *number);
    QStringList changed;
    for (int i = 0; i < before.size(); ++i)
        if (before.at(i) != after.value(i) && !before.at(i).startsWith(QLatin1String("UpdatedDateTime="))
            && !before.at(i).startsWith(QLatin1String("UpdatedId=")))
            changed << before.at(i) + QStringLiteral(" -> ") + after.value(i);
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u'\n')));
}

QTEST_MAIN(TestGeneratedData)
#include "tst_generateddata.moc"
