#include "DateCheck.h"
#include "EntryForm.h"
#include "Prompt.h"
#include "TestHome.h"
#include "clsMaskEdBox.h"

#include <QDate>
#include <QtTest>

namespace {
const QString kEmpty = QStringLiteral("__/__/____");
const QString kInvalid = QStringLiteral("Invalid Date");
const QString kLater = QStringLiteral("Date is later than today");
} // namespace

class TestDateEntry : public QObject
{
    Q_OBJECT

    struct Fixture {
        EntryForm form;
        QLineEdit *prev = form.add(QStringLiteral("txtPrev"));
        QLineEdit *date = form.add(QStringLiteral("mskDate"));
        QLineEdit *next = form.add(QStringLiteral("txtNext"));
        clsMaskEdBox wrapper;
        Fixture() { wrapper.MaskEdBoxCtl(date); }
    };

private slots:
    void emptyBox();
    void leaving_data();
    void leaving();
    void validDateLeftTwice();
    void mouseEntrySelectsTheWholeDate();
    void focusAndNavigation();
    void checkDateDirectly();
    void accessors();
};

void TestDateEntry::emptyBox()
{
    TestHome home;
    Fixture f;
    QCOMPARE(clsMaskEdBox::Text(f.date), kEmpty);
    QVERIFY(f.date->font().bold());
    QVERIFY(f.form.activate());
    f.date->setFocus();
    QTest::keyClick(f.date, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.next);
    QVERIFY(Prompt::shown().isEmpty());
    QVERIFY(!clsMaskEdBox::Date(f.date).isValid());
}

void TestDateEntry::leaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<int>("icon");

    const int warning = int(Prompt::Icon::Warning);
    const int none = int(Prompt::Icon::None);
    const QDate today = QDate::currentDate();
    QTest::newRow("31 April") << "31042023" << kInvalid << warning;
    QTest::newRow("29 Feb, common year") << "29022023" << kInvalid << warning;
    QTest::newRow("29 Feb, century not leap") << "29021900" << kInvalid << warning;
    QTest::newRow("29 Feb, leap year") << "29022024" << QString() << none;
    QTest::newRow("29 Feb 2000") << "29022000" << QString() << none;
    QTest::newRow("31 Dec of a past year") << "31122020" << QString() << none;
    QTest::newRow("month 13") << "12132020" << kInvalid << warning;
    QTest::newRow("month 00") << "12002020" << kInvalid << warning;
    QTest::newRow("day 00") << "00122020" << kInvalid << warning;
    QTest::newRow("day 32") << "32012020" << kInvalid << warning;
    QTest::newRow("year not typed") << "1204" << kInvalid << warning;
    QTest::newRow("day only") << "1" << kInvalid << warning;
    QTest::newRow("year 0212") << "01120212" << kInvalid << warning;
    QTest::newRow("year 1899") << "31121899" << kInvalid << warning;
    QTest::newRow("1 January 1900") << "01011900" << QString() << none;
    QTest::newRow("today") << today.toString(QStringLiteral("ddMMyyyy")) << QString() << none;
    QTest::newRow("tomorrow") << today.addDays(1).toString(QStringLiteral("ddMMyyyy")) << kLater << none;
    QTest::newRow("next year") << today.addYears(1).toString(QStringLiteral("ddMMyyyy")) << kLater << none;
}

void TestDateEntry::leaving()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(int, icon);
    TestHome home;
    Fixture f;
    QVERIFY(f.form.activate());
    f.date->setFocus();
    QTest::keyClicks(f.date, typed);
    const QString shownText = clsMaskEdBox::Text(f.date);
    QCOMPARE(shownText.size(), 10);

    f.next->setFocus(); // the user moves on
    const auto shown = Prompt::shown();
    if (message.isEmpty()) {
        QVERIFY2(shown.isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
        QCOMPARE(clsMaskEdBox::Text(f.date), shownText);
        QCOMPARE(QApplication::focusWidget(), f.next);
        return;
    }
    // One message, the box emptied, and the focus kept in it.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, message);
    QCOMPARE(int(shown[0].icon), icon);
    QCOMPARE(shown[0].buttons, Prompt::Buttons(Prompt::Ok));
    QCOMPARE(clsMaskEdBox::Text(f.date), kEmpty);
    QCOMPARE(QApplication::focusWidget(), f.date);

    // Leaving the emptied box is allowed.
    f.next->setFocus();
    QCOMPARE(Prompt::shown().size(), 1);
    QCOMPARE(QApplication::focusWidget(), f.next);
}

// A click into the date puts the focus in the box: the whole date is
// selected all the same, so that the date typed replaces it.
void TestDateEntry::mouseEntrySelectsTheWholeDate()
{
    TestHome home;
    Fixture f;
    QVERIFY(f.form.activate());
    clsMaskEdBox::SetText(f.date, QStringLiteral("01/12/2026"));
    f.prev->setFocus();
    // On the year, where the caret would land.
    const QPoint onTheYear(f.date->width() - 12, f.date->height() / 2);
    QTest::mouseClick(f.date, Qt::LeftButton, {}, onTheYear);
    QCOMPARE(QApplication::focusWidget(), f.date);
    QCOMPARE(f.date->selectedText(), QStringLiteral("01/12/2026"));
    QTest::keyClicks(f.date, QStringLiteral("02122026"));
    QCOMPARE(clsMaskEdBox::Text(f.date), QStringLiteral("02/12/2026"));

    // A click into the box that has the focus places the caret, as always.
    QTest::mouseClick(f.date, Qt::LeftButton, {}, onTheYear);
    QVERIFY(!f.date->hasSelectedText());
    f.next->setFocus();
    QVERIFY2(Prompt::shown().isEmpty(), qPrintable(Prompt::shownTexts().join('|')));
}

void TestDateEntry::validDateLeftTwice()
{
    TestHome home;
    Fixture f;
    QVERIFY(f.form.activate());
    for (int i = 0; i < 2; ++i) {
        f.date->setFocus();
        if (i == 0)
            QTest::keyClicks(f.date, QStringLiteral("15082021"));
        f.next->setFocus();
    }
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(clsMaskEdBox::Date(f.date), QDate(2021, 8, 15));

    // A refused date is refused on every leave.
    f.date->setFocus();
    f.date->selectAll();
    QTest::keyClicks(f.date, QStringLiteral("31022021"));
    f.next->setFocus();
    QTest::keyClicks(f.date, QStringLiteral("31022021"));
    f.next->setFocus();
    QCOMPARE(Prompt::shownTexts(), QStringList({kInvalid, kInvalid}));
}

void TestDateEntry::focusAndNavigation()
{
    TestHome home;
    Fixture f;
    QVERIFY(f.form.activate());
    clsMaskEdBox::SetText(f.date, QStringLiteral("01/02/2003"));

    f.next->setFocus();
    f.date->setFocus();
    QCOMPARE(f.date->selectedText(), QStringLiteral("01/02/2003"));

    QTest::keyClick(f.date, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.next);
    f.date->setFocus();
    QTest::keyClick(f.date, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), f.next);
    f.date->setFocus();
    QTest::keyClick(f.date, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), f.prev);
    QVERIFY(Prompt::shown().isEmpty());
}

void TestDateEntry::checkDateDirectly()
{
    TestHome home;
    Fixture f;
    QVERIFY(f.form.activate());
    clsMaskEdBox::SetText(f.date, QStringLiteral("28/02/2023"));
    QVERIFY(DateCheck::CheckDate(f.date));
    QCOMPARE(clsMaskEdBox::Text(f.date), QStringLiteral("28/02/2023"));
    // Not the checker's business: a future date is a calendar date.
    clsMaskEdBox::SetDate(f.date, QDate::currentDate().addYears(5));
    QVERIFY(DateCheck::CheckDate(f.date));
    QVERIFY(Prompt::shown().isEmpty());

    f.next->setFocus();
    clsMaskEdBox::SetText(f.date, QStringLiteral("30/02/2023"));
    QVERIFY(!DateCheck::CheckDate(f.date));
    QCOMPARE(Prompt::shownTexts(), QStringList{kInvalid});
    QCOMPARE(clsMaskEdBox::Text(f.date), kEmpty);
    QCOMPARE(QApplication::focusWidget(), f.date);
}

void TestDateEntry::accessors()
{
    TestHome home;
    Fixture f;
    clsMaskEdBox::SetDate(f.date, QDate(1999, 12, 31));
    QCOMPARE(clsMaskEdBox::Text(f.date), QStringLiteral("31/12/1999"));
    QCOMPARE(clsMaskEdBox::Date(f.date), QDate(1999, 12, 31));
    clsMaskEdBox::SetDate(f.date, QDate());
    QCOMPARE(clsMaskEdBox::Text(f.date), kEmpty);
    clsMaskEdBox::SetText(f.date, QStringLiteral("05/06/2007"));
    clsMaskEdBox::SetText(f.date, kEmpty);
    QCOMPARE(clsMaskEdBox::Text(f.date), kEmpty);
}

QTEST_MAIN(TestDateEntry)
#include "tst_dateentry.moc"
