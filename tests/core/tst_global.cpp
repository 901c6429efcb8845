/*
 * Exercises the Global and modStrings helpers, one Qt Test slot each: SQL quoting and date
 * conversion, the fixed day-first display format, e-mail checks with their messages, padding,
 * removal of selected list items, key-driven focus movement and password hashing. Each data-driven
 * pair has a _data method that adds columns and rows, and a slot that fetches them, so each row
 * runs as its own case. The dates slot sets the process default locale before calling
 * EnsureShortDateFormat. focusMovement needs a shown, active window because it reads
 * QApplication::focusWidget.
 */
#include "Global.h"
#include "GlobalUi.h"
#include "TestHome.h"
#include "modStrings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QtTest>

// Qt Test runs these private slots in declaration order, and each *_data slot feeds the test slot
// of the same name.
class TestGlobal : public QObject
{
    Q_OBJECT

private slots:
    void quoteSql_data();
    void quoteSql();
    void sqlDate();
    void dates();
    void validateEmail_data();
    void validateEmail();
    void validateEmailKeepsMessageWhenEmpty();
    void padString_data();
    void padString();
    void padStringWithoutFill();
    void removeSelectedItems();
    void focusMovement();
    void passwords();
};

void TestGlobal::quoteSql_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("plain") << "MUMBAI" << "MUMBAI";
    // Each single quote is doubled, as an SQL string literal needs, so the one quote in D'SOUZA
    // becomes two and nothing else changes.
    QTest::newRow("one quote") << "D'SOUZA" << "D''SOUZA";
    QTest::newRow("two quotes") << "'A'" << "''A''";
    QTest::newRow("empty") << "" << "";
}

void TestGlobal::quoteSql()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(Global::QuoteSql(in), out);
}

void TestGlobal::sqlDate()
{
    // An invalid QDate must give a null value, not a formatted text.
    QVERIFY(Global::SqlDate(QDate()).isNull());
    QCOMPARE(Global::SqlDate(QDate(2024, 2, 9)).toString(), QStringLiteral("2024-02-09"));
    // Every day of the years a date box takes is written as Qt::ISODate writes it.
    for (const QDate &d : {QDate(1, 1, 1), QDate(999, 12, 31), QDate(1899, 12, 30), QDate(1960, 1, 1),
                           QDate(2000, 2, 29), QDate(9999, 12, 31), QDate(10000, 1, 1)})
        QCOMPARE(Global::SqlDate(d).toString(), d.toString(Qt::ISODate));
    QCOMPARE(Global::DateFromSql(QStringLiteral("2024-02-09")), QDate(2024, 2, 9));
    // Any time part after the date is dropped, here 10:11:12.
    QCOMPARE(Global::DateFromSql(QStringLiteral("2024-02-09 10:11:12")), QDate(2024, 2, 9));
    // A null QVariant gives an invalid date rather than some default day.
    QVERIFY(!Global::DateFromSql(QVariant()).isValid());
    // The expected text fixes the exact form, including the single blank after the opening
    // parenthesis.
    QCOMPARE(Global::ValExpression(QStringLiteral("ST_CD")), QStringLiteral("val( ST_CD)"));
}

void TestGlobal::dates()
{
    // Whatever the desktop's locale, dates read and show as dd/MM/yyyy.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The US locale's own short format puts the month first, so 01/12/2023 coming out here shows
    // that the day-first format wins after this call.
    Global::EnsureShortDateFormat();
    QCOMPARE(Global::FormatDate(QDate(2023, 12, 1)), QStringLiteral("01/12/2023"));
    QCOMPARE(Global::ParseDate(QStringLiteral("01/12/2023")), QDate(2023, 12, 1));
    // 31 February does not exist, so parsing is refused rather than rolling over into March.
    QVERIFY(!Global::ParseDate(QStringLiteral("31/02/2023")).isValid());
    // An invalid date formats as an empty string, never as a placeholder text.
    QVERIFY(Global::FormatDate(QDate()).isEmpty());

    // The dates are written and read as the general format does, for every
    // day over two centuries and beyond the years of four digits.
    const QString format = QStringLiteral("dd/MM/yyyy");
    // About 73,000 consecutive days are checked in both directions, from late 1899 to early 2100,
    // against QDate with the same format.
    for (QDate d(1899, 12, 25); d <= QDate(2100, 1, 5); d = d.addDays(1)) {
        QCOMPARE(Global::FormatDate(d), d.toString(format));
        QCOMPARE(Global::ParseDate(d.toString(format)), d);
    }
    // Years with fewer or more than four digits, and a negative year, must format exactly as
    // QDate::toString does with yyyy.
    for (const QDate &d : {QDate(999, 3, 4), QDate(12000, 5, 6), QDate(-5, 1, 2)})
        QCOMPARE(Global::FormatDate(d), d.toString(format));
    // Padded, single-digit, out-of-range, wrong-separator, empty and mask-like texts must parse
    // exactly as QDate::fromString does after trimming, so 29/02/2024 is accepted and 29/02/2023
    // refused.
    for (const char *text : {" 01/02/2020 ", "1/2/2020", "01/13/2020", "00/01/2020", "32/01/2020", "29/02/2024",
                             "29/02/2023", "01/02/0999", "01/02/99999", "01-02-2020", "0a/02/2020", "", "__/__/____"})
        QCOMPARE(Global::ParseDate(QString::fromLatin1(text)),
                 QDate::fromString(QString::fromLatin1(text).trimmed(), format));
    // Digits outside ASCII must be handled exactly as QDate::fromString handles the untrimmed
    // text.
    const QString otherDigits = QString::fromUtf8("\u0660\u0661/\u0660\u0662/\u0662\u0660\u0662\u0660");
    QCOMPARE(Global::ParseDate(otherDigits), QDate::fromString(otherDigits, format));
}

void TestGlobal::validateEmail_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    // The value unchanged means the call must not touch the message argument for a blank-only
    // address.
    QTest::newRow("blanks only") << "   " << true << "unchanged";
    // Seven characters are refused before any other check, even though this text has both an @ and
    // a period.
    QTest::newRow("seven chars") << "a@b.cde" << false << "Too short";
    QTest::newRow("no at") << "abcdef.com" << false << "Missing the @";
    QTest::newRow("two at") << "ab@cd@ef.com" << false << "Too many @";
    QTest::newRow("no period") << "abcd@efgh" << false << "Missing the period";
    QTest::newRow("at first") << "@bcdef.com" << false << "Invalid format";
    QTest::newRow("starts with period") << ".abc@def.com" << false << "Invalid format";
    QTest::newRow("blank inside") << "ab c@def.com" << false << "Invalid character";
    // The only period stands before the @, and the expected message is Suffix too long rather than
    // Missing the period.
    QTest::newRow("no period in tail") << "abc.d@efghij" << false << "Suffix too long";
    QTest::newRow("one-char suffix") << "abc@defg.h" << false << "Suffix too short";
    QTest::newRow("two-letter suffix") << "abc@defg.in" << true << "";
    QTest::newRow("three-letter suffix") << "abc@defg.com" << true << "";
    QTest::newRow("trimmed") << "  abc@defg.com  " << true << "";
    // More than one period after the @ still passes.
    QTest::newRow("country domain") << "clerk@bank.co.in" << true << "";
}

void TestGlobal::validateEmail()
{
    QFETCH(QString, address);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    // Starting from unchanged lets each row tell a call that leaves the message alone from one
    // that sets it to empty on success.
    QString got = QStringLiteral("unchanged");
    QCOMPARE(Global::ValidateEmail(address, got), ok);
    QCOMPARE(got, message);
}

void TestGlobal::validateEmailKeepsMessageWhenEmpty()
{
    QString msg = QStringLiteral("before");
    // Like the blank-only row, an empty address is valid and leaves the message as it was.
    QVERIFY(Global::ValidateEmail(QString(), msg));
    QCOMPARE(msg, QStringLiteral("before"));
}

void TestGlobal::padString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("result");
    // Alignment 0 puts the fill on the left, 2 puts it on the right and 1 splits it around the
    // text.
    QTest::newRow("zero fill") << "7" << 2 << 0 << "07";
    // Text longer than the width is cut to its first width characters.
    QTest::newRow("cut") << "12345" << 3 << 0 << "123";
    QTest::newRow("exact") << "123" << 3 << 0 << "123";
    QTest::newRow("empty") << "" << 3 << 0 << "";
    QTest::newRow("left") << "7" << 3 << 2 << "700";
    QTest::newRow("centre even") << "ab" << 4 << 1 << "0ab0";
    // Centring ab in five leaves three places: one 0 on each side, and a blank in front instead of
    // a third 0.
    QTest::newRow("centre odd") << "ab" << 5 << 1 << " 0ab0";
}

void TestGlobal::padString()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, alignment);
    QFETCH(QString, result);
    QCOMPARE(modStrings::PadString(text, width, alignment, QStringLiteral("0")), result);
}

void TestGlobal::padStringWithoutFill()
{
    // An empty fill string throws std::invalid_argument rather than padding with nothing.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, modStrings::PadString(QStringLiteral("1"), 3, 0, QString()));
}

void TestGlobal::removeSelectedItems()
{
    QListWidget list;
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    list.addItems({"a", "b", "c", "d", "e"});
    // With MultiSelection, items b, c and e all stay selected together.
    list.item(1)->setSelected(true);
    list.item(2)->setSelected(true);
    list.item(4)->setSelected(true);
    Global::RemoveSelectedItems(&list);
    // Only a and d remain, in their original order.
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.item(0)->text(), QStringLiteral("a"));
    QCOMPARE(list.item(1)->text(), QStringLiteral("d"));
    // A null list must be tolerated; the test passes if the call simply returns.
    Global::RemoveSelectedItems(nullptr);
}

void TestGlobal::focusMovement()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *a = new QLineEdit(&window);
    auto *b = new QLineEdit(&window);
    auto *c = new QCheckBox(&window);
    auto *d = new QLineEdit(&window);
    for (QWidget *w : {static_cast<QWidget *>(a), static_cast<QWidget *>(b), static_cast<QWidget *>(c),
                       static_cast<QWidget *>(d)})
        layout->addWidget(w);
    // Focus only moves inside an active window, so the window must be shown and activated before
    // any key is handled.
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    a->setFocus();
    // Return moves forward as Down does, from a to b.
    Global::HandleNavigationKey(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), b);
    Global::HandleNavigationKey(Qt::Key_Down);
    // A check box is a stop as well, not only the line edits.
    QCOMPARE(QApplication::focusWidget(), c);
    Global::HandleNavigationKey(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), b);

    // Disabled and hidden controls are passed over both ways.
    b->setEnabled(false);
    c->hide();
    a->setFocus();
    // With b disabled and c hidden, Down from a lands on d, and Up from d returns to a.
    Global::HandleNavigationKey(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), d);
    Global::HandleNavigationKey(Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), a);

    // Other keys do nothing.
    Global::HandleNavigationKey(Qt::Key_A);
    QCOMPARE(QApplication::focusWidget(), a);

    d->setText(QStringLiteral("hello"));
    // The whole text must end up selected.
    Global::SelectAllText(d);
    QCOMPARE(d->selectedText(), QStringLiteral("hello"));
}

void TestGlobal::passwords()
{
    const QString stored = Global::HashPassword(QStringLiteral("s3cret'pw"));
    // The stored form must start with the argon2id identifier and must not hold the plain
    // password.
    QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(!stored.contains(QStringLiteral("s3cret")));
    QVERIFY(Global::VerifyPassword(QStringLiteral("s3cret'pw"), stored));
    // The two passwords differ in the case of one letter, which is enough for verification to
    // fail.
    QVERIFY(!Global::VerifyPassword(QStringLiteral("s3cret'pW"), stored));
    // An empty password against an empty stored value is refused, not matched.
    QVERIFY(!Global::VerifyPassword(QString(), QString()));
    // Salted: the same password never stores the same way twice.
    QVERIFY(Global::HashPassword(QStringLiteral("s3cret'pw")) != stored);
}

QTEST_MAIN(TestGlobal)
#include "tst_global.moc"
