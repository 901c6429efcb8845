// The exchange file as a format: what the writer puts out, byte for byte;
// what the reader takes from files of the platform's own writer (pending
// changes, renamed columns, raw tabs and line breaks); and what it refuses.

#include "ExchangeReader.h"
#include "ExchangeWriter.h"

#include <QBuffer>
#include <QtTest>
#include <vector>

namespace {

using Kind = ExchangeColumn::Kind;

ExchangeColumn column(const QString &name, Kind kind, bool nullable = true, bool key = false)
{
    ExchangeColumn c;
    c.name = name;
    c.kind = kind;
    c.nullable = nullable;
    c.key = key;
    c.baseTable = QStringLiteral("T");
    return c;
}

// The rows of a file, each a list of values; the reader's failure, if any.
struct Read
{
    QList<ExchangeColumn> columns;
    QList<QVariantList> rows;
    bool schemaRead = false;
    QString failure;
};

Read readAll(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ExchangeReader reader(&buffer);
    Read out;
    out.schemaRead = reader.readSchema();
    out.columns = reader.columns();
    std::vector<QVariant> values;
    while (out.schemaRead && reader.readRow(values))
        out.rows.append(QVariantList(values.begin(), values.end()));
    out.failure = reader.failure();
    return out;
}

QByteArray write(const QList<ExchangeColumn> &columns, const QList<QVariantList> &rows, QString *failure = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ExchangeWriter writer(&buffer);
    bool ok = writer.begin(columns);
    for (const QVariantList &row : rows)
        ok = ok && writer.writeRow(std::vector<QVariant>(row.begin(), row.end()));
    ok = ok && writer.finish();
    if (failure)
        *failure = ok ? QString() : writer.failure();
    return buffer.data();
}

const QByteArray kRoot = "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\r\n"
                         "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\r\n"
                         "\txmlns:rs='urn:schemas-microsoft-com:rowset'\r\n"
                         "\txmlns:z='#RowsetSchema'>\r\n";

// A file as the platform's own writer puts it out: CRLF, tabs, single
// quotes, no declaration; a renamed column, pending changes, raw tabs and
// line breaks in values, a value in double quotes.
QByteArray platformFile()
{
    return kRoot
           + "<s:Schema id='RowsetSchema'>\r\n"
             "\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\r\n"
             "\t\t<s:AttributeType name='ID' rs:number='1' rs:writeunknown='true' rs:basetable='T' rs:basecolumn='ID'\r\n"
             "\t\t\t rs:keycolumn='true'>\r\n"
             "\t\t\t<s:datatype dt:type='int' dt:maxLength='4' rs:precision='10' rs:fixedlength='true' rs:maybenull='false'/>\r\n"
             "\t\t</s:AttributeType>\r\n"
             "\t\t<s:AttributeType name='NAME' rs:number='2' rs:nullable='true' rs:writeunknown='true'>\r\n"
             "\t\t\t<s:datatype dt:type='string' rs:dbtype='str' dt:maxLength='50'/>\r\n"
             "\t\t</s:AttributeType>\r\n"
             "\t\t<s:AttributeType name='c2' rs:name='OPEN DATE' rs:number='3' rs:nullable='true' rs:writeunknown='true'>\r\n"
             "\t\t\t<s:datatype dt:type='dateTime' rs:dbtype='variantdate' dt:maxLength='16' rs:fixedlength='true'/>\r\n"
             "\t\t</s:AttributeType>\r\n"
             "\t\t<s:AttributeType name='RMK' rs:number='4' rs:nullable='true' rs:writeunknown='true'>\r\n"
             "\t\t\t<s:datatype dt:type='string' dt:maxLength='536870910' rs:long='true'/>\r\n"
             "\t\t</s:AttributeType>\r\n"
             "\t\t<s:AttributeType name='AMT' rs:number='5' rs:nullable='true' rs:writeunknown='true'>\r\n"
             "\t\t\t<s:datatype dt:type='float' dt:maxLength='8' rs:precision='15' rs:fixedlength='true'/>\r\n"
             "\t\t</s:AttributeType>\r\n"
             "\t\t<s:extends type='rs:rowbase'/>\r\n"
             "\t</s:ElementType>\r\n"
             "</s:Schema>\r\n"
             "<rs:data>\r\n"
             "\t<z:row ID='1' NAME='Ram&#x27;s &#x26; Co' c2='2003-05-12T00:00:00' RMK='line one\r\nline\ttwo\nthree\r'\r\n"
             "\t\t AMT='12.5'/>\r\n"
             "\t<z:row ID='2' NAME='' RMK='&#x3c;b&#x3e; &#xD;&#xA;&amp;&quot;'/>\r\n"
             "\t<z:row ID=\"6\" NAME=\"O'Hara\t\" RMK='say \"hi\"' c2='2010-01-31T17:45:09'/>\r\n"
             "\t<z:row ID='7' NAME='\xe0\xa4\xb6\xe0\xa4\xbe\xe0\xa4\x96\xe0\xa4\xbe'/>\r\n"
             "\t<rs:insert>\r\n"
             "\t\t<z:row ID='3' NAME='new' c2='2004-01-02T10:20:30' rs:forcenull='RMK AMT'/>\r\n"
             "\t</rs:insert>\r\n"
             "\t<rs:update>\r\n"
             "\t\t<rs:original>\r\n"
             "\t\t\t<z:row ID='4' NAME='old' RMK='kept' AMT='1'/>\r\n"
             "\t\t</rs:original>\r\n"
             "\t\t<z:row NAME='changed' rs:forcenull='AMT'/>\r\n"
             "\t</rs:update>\r\n"
             "\t<rs:delete>\r\n"
             "\t\t<z:row ID='5' NAME='gone'/>\r\n"
             "\t</rs:delete>\r\n"
             "</rs:data>\r\n"
             "</xml>";
}

// A small valid file of one integer column with the given data section.
QByteArray oneColumnFile(const QByteArray &data)
{
    return kRoot
           + "<s:Schema id='RowsetSchema'>\r\n"
             "\t<s:ElementType name='row' content='eltOnly'>\r\n"
             "\t\t<s:AttributeType name='ID' rs:number='1'>\r\n"
             "\t\t\t<s:datatype dt:type='int' dt:maxLength='4'/>\r\n"
             "\t\t</s:AttributeType>\r\n"
             "\t\t<s:AttributeType name='D' rs:number='2'>\r\n"
             "\t\t\t<s:datatype dt:type='dateTime'/>\r\n"
             "\t\t</s:AttributeType>\r\n"
             "\t\t<s:extends type='rs:rowbase'/>\r\n"
             "\t</s:ElementType>\r\n"
             "</s:Schema>\r\n"
             "<rs:data>\r\n"
           + data + "</rs:data>\r\n</xml>";
}

} // namespace

class TestExchangeFormat : public QObject
{
    Q_OBJECT

private slots:
    void platformFileIsReadExactly();
    void rawBreaksAcrossBlocksAreKept();
    void countsTheRowsThatStand();
    void refusesWhatIsNotTheFormat_data();
    void refusesWhatIsNotTheFormat();
    void writerLaysOutThePlatformForm();
    void writtenValuesComeBackExactly();
    void emptyRecordset();
    void writerRefusesWhatItCannotCarry_data();
    void writerRefusesWhatItCannotCarry();
};

void TestExchangeFormat::platformFileIsReadExactly()
{
    const Read read = readAll(platformFile());
    QVERIFY2(read.schemaRead && read.failure.isEmpty(), qPrintable(read.failure));

    QCOMPARE(read.columns.size(), 5);
    QCOMPARE(read.columns.at(2).name, QStringLiteral("OPEN DATE"));
    QCOMPARE(read.columns.at(2).attributeName, QStringLiteral("c2"));
    QCOMPARE(read.columns.at(2).kind, Kind::DateTime);
    QVERIFY(read.columns.at(0).key);
    QVERIFY(!read.columns.at(0).nullable);

    const QVariant null;
    const QList<QVariantList> expected = {
        {1, "Ram's & Co", "2003-05-12", "line one\r\nline\ttwo\nthree\r", 12.5},
        {2, "", null, "<b> \r\n&\"", null},
        {6, "O'Hara\t", "2010-01-31 17:45:09", "say \"hi\"", null},
        {7, QString::fromUtf8("\xe0\xa4\xb6\xe0\xa4\xbe\xe0\xa4\x96\xe0\xa4\xbe"), null, null, null},
        {3, "new", "2004-01-02 10:20:30", null, null},
        {4, "changed", null, "kept", null},
    };
    QCOMPARE(read.rows.size(), expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        for (int c = 0; c < 5; ++c) {
            const QVariant &got = read.rows.at(r).at(c);
            const QVariant &want = expected.at(r).at(c);
            QVERIFY2(got.isNull() == want.isNull() && (want.isNull() || got.toString() == want.toString()),
                     qPrintable(QStringLiteral("row %1 column %2: %3").arg(r).arg(c).arg(got.toString())));
        }
    }
    // An empty text is not NULL.
    QVERIFY(!read.rows.at(1).at(1).isNull());
    QCOMPARE(read.rows.at(1).at(1).toString(), QString());
    // The same file after a UTF-8 byte-order mark, and in UTF-16 of either
    // byte order, raw tabs and line breaks kept.
    const Read marked = readAll("\xEF\xBB\xBF" + platformFile());
    QVERIFY2(marked.failure.isEmpty(), qPrintable(marked.failure));
    QCOMPARE(marked.rows, read.rows);
    for (const bool bigEnd : {false, true}) {
        QByteArray utf16 = bigEnd ? "\xFE\xFF" : "\xFF\xFE";
        for (const QChar c : QString::fromUtf8(platformFile())) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
            utf16.append(bigEnd ? high : low).append(bigEnd ? low : high);
        }
        const Read wide = readAll(utf16);
        QVERIFY2(wide.failure.isEmpty(), qPrintable(wide.failure));
        QCOMPARE(wide.rows, read.rows);
    }
}

void TestExchangeFormat::rawBreaksAcrossBlocksAreKept()
{
    // A long value whose raw line breaks fall on every possible place of the
    // blocks the reader reads.
    QString text;
    for (int i = 0; text.size() < 300000; ++i)
        text += QStringLiteral("line %1\r\n\t").arg(i) + QString(i % 13, QLatin1Char('x'));
    QByteArray data = "\t<z:row ID='1' RMK='" + text.toUtf8() + "'/>\r\n";
    QByteArray file = platformFile();
    const qsizetype at = file.indexOf("<rs:data>\r\n") + 11;
    file.insert(at, data);
    const Read read = readAll(file);
    QVERIFY2(read.failure.isEmpty(), qPrintable(read.failure));
    QCOMPARE(read.rows.first().at(3).toString(), text);
}

void TestExchangeFormat::countsTheRowsThatStand()
{
    QByteArray file = platformFile();
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QCOMPARE(ExchangeReader::countRows(&buffer), 6);
}

void TestExchangeFormat::refusesWhatIsNotTheFormat_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray good = platformFile();

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain text") << QByteArray("Branch list\r\n1, MAIN\r\n");
    QTest::newRow("another XML") << QByteArray("<?xml version='1.0'?><returns><return id='1'/></returns>");
    QTest::newRow("no schema") << (kRoot + "<rs:data>\r\n</rs:data>\r\n</xml>");
    QTest::newRow("document type")
        << QByteArray(QByteArray("<!DOCTYPE xml [<!ENTITY name 'MAIN'>]>\r\n") + good)
               .replace("NAME='new'", "NAME='&name;'");
    QTest::newRow("undeclared entity") << QByteArray(good).replace("NAME='new'", "NAME='&name;'");
    QTest::newRow("cut in a row") << good.left(good.indexOf("c2='2004"));
    QTest::newRow("cut in the schema") << good.left(good.indexOf("</s:Schema>"));
    QTest::newRow("cut after the data") << good.left(good.indexOf("</xml>"));
    QTest::newRow("more after the data") << good + "<xml/>";
    QTest::newRow("not a whole number") << oneColumnFile("\t<z:row ID='1'/>\r\n\t<z:row ID='x2'/>\r\n");
    QTest::newRow("not a date") << oneColumnFile("\t<z:row ID='1' D='2003-02-30T00:00:00'/>\r\n");
    QTest::newRow("not a time") << oneColumnFile("\t<z:row ID='1' D='2003-02-03T24:00:00'/>\r\n");
    QTest::newRow("a column twice") << QByteArray(good).replace("name='AMT'", "name='NAME'");
    // Encodings the reader does not read.
    QTest::newRow("an encoding not read") << "<?xml version='1.0' encoding='Shift_JIS'?>\r\n" + good;
    QByteArray utf32("\xFF\xFE\0\0", 4);
    for (const char c : good)
        utf32.append(c).append(QByteArray(3, '\0'));
    QTest::newRow("UTF-32") << utf32;
    QTest::newRow("an attribute naming no column") << QByteArray(good).replace("NAME=''", "NAME='' UNKNOWN='x'");
    // Rows stand only where the format has them.
    QTest::newRow("a row in another namespace")
        << oneColumnFile("\t<z:row ID='1'/>\r\n\t<y:row xmlns:y='urn:y' ID='2'/>\r\n");
    QTest::newRow("a row without a namespace") << oneColumnFile("\t<z:row ID='1'/>\r\n\t<row ID='2'/>\r\n");
    QTest::newRow("a row under another element")
        << oneColumnFile("\t<z:row ID='1'/>\r\n\t<rs:group><z:row ID='2'/></rs:group>\r\n");
    QTest::newRow("a row inside a row") << oneColumnFile("\t<z:row ID='1'><z:row ID='2'/></z:row>\r\n");
    QTest::newRow("an original outside a change")
        << oneColumnFile("\t<rs:insert><rs:original><z:row ID='1'/></rs:original></rs:insert>\r\n");
    QByteArray wide = "\t<z:row ID='1'";
    for (int i = 0; i < 19; ++i)
        wide += " X" + QByteArray::number(i) + "='1'";
    QTest::newRow("more attributes than columns") << oneColumnFile(wide + "/>\r\n");
}

void TestExchangeFormat::refusesWhatIsNotTheFormat()
{
    QFETCH(QByteArray, file);
    const Read read = readAll(file);
    QVERIFY(!read.failure.isEmpty());
}

void TestExchangeFormat::writerLaysOutThePlatformForm()
{
    const QList<ExchangeColumn> columns = {
        column(QStringLiteral("ID"), Kind::Integer, false, true),
        column(QStringLiteral("NAME"), Kind::Text),
        column(QStringLiteral("OPEN DATE"), Kind::DateTime),
    };
    const QByteArray file = write(columns, {{7, "A'B\"C<D>E&F\tG\r\nH", "2003-05-12"},
                                            {8, "", QVariant()},
                                            {9, QVariant(), "2004-01-02 10:20:30"}});
    const QByteArray expected =
        kRoot
        + "<s:Schema id='RowsetSchema'>\r\n"
          "\t<s:ElementType name='row' content='eltOnly' rs:updatable='true'>\r\n"
          "\t\t<s:AttributeType name='ID' rs:number='1' rs:writeunknown='true' rs:basetable='T' rs:basecolumn='ID'"
          " rs:keycolumn='true'>\r\n"
          "\t\t\t<s:datatype dt:type='int' dt:maxLength='4' rs:precision='10' rs:fixedlength='true'"
          " rs:maybenull='false'/>\r\n"
          "\t\t</s:AttributeType>\r\n"
          "\t\t<s:AttributeType name='NAME' rs:number='2' rs:nullable='true' rs:writeunknown='true'"
          " rs:basetable='T' rs:basecolumn='NAME'>\r\n"
          "\t\t\t<s:datatype dt:type='string' dt:maxLength='536870910' rs:long='true'/>\r\n"
          "\t\t</s:AttributeType>\r\n"
          "\t\t<s:AttributeType name='c2' rs:name='OPEN DATE' rs:number='3' rs:nullable='true'"
          " rs:writeunknown='true' rs:basetable='T' rs:basecolumn='OPEN DATE'>\r\n"
          "\t\t\t<s:datatype dt:type='dateTime' rs:dbtype='variantdate' dt:maxLength='16'"
          " rs:fixedlength='true'/>\r\n"
          "\t\t</s:AttributeType>\r\n"
          "\t\t<s:extends type='rs:rowbase'/>\r\n"
          "\t</s:ElementType>\r\n"
          "</s:Schema>\r\n"
          "<rs:data>\r\n"
          "\t<z:row ID='7' NAME='A&#x27;B&#x22;C&#x3c;D&#x3e;E&#x26;F&#x9;G&#xD;&#xA;H' c2='2003-05-12T00:00:00'/>\r\n"
          "\t<z:row ID='8' NAME=''/>\r\n"
          "\t<z:row ID='9' c2='2004-01-02T10:20:30'/>\r\n"
          "</rs:data>\r\n"
          "</xml>";
    QCOMPARE(file, expected);
}

void TestExchangeFormat::writtenValuesComeBackExactly()
{
    const QList<ExchangeColumn> columns = {
        column(QStringLiteral("ID"), Kind::Integer, false, true),
        column(QStringLiteral("TEXT"), Kind::Text),
        column(QStringLiteral("WHEN"), Kind::DateTime),
        column(QStringLiteral("AMOUNT"), Kind::Float),
    };
    const QString devanagari = QString::fromUtf8("\xe0\xa4\xb6\xe0\xa4\xbe\xe0\xa4\x96\xe0\xa4\xbe \xe0\xa4\x95\xe0"
                                                 "\xa4\xbe\xe0\xa4\xb0\xe0\xa5\x8d\xe0\xa4\xaf\xe0\xa4\xbe\xe0\xa4\xb2\xe0"
                                                 "\xa4\xaf");
    const QString astral = QString::fromUtf8("\xf0\x9f\x8f\xa6 bank");
    QString largest;
    while (largest.size() < 200000)
        largest += QStringLiteral("Ram's \"corner\" & <co>\t\r\n") + devanagari;
    const QList<QVariantList> rows = {
        {-7, "Ram's \"corner\" & <co>", "2003-05-12", 0.1},
        {qlonglong(9007199254740993), "tab\there\r\nCRLF\nLF\rCR", "1999-12-31 23:59:58", -1e300},
        {0, devanagari + astral, "2024-02-29", 12.5},
        {1, "  blanks kept  ", QVariant(), QVariant()},
        {2, "", "2000-01-01", 3.0},
        {3, largest, QVariant(), QVariant()},
        {4, QVariant(), QVariant(), QVariant()},
    };
    QString failure;
    const QByteArray file = write(columns, rows, &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const Read read = readAll(file);
    QVERIFY2(read.failure.isEmpty(), qPrintable(read.failure));
    QCOMPARE(read.rows.size(), rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            const QVariant &got = read.rows.at(r).at(c);
            const QVariant &want = rows.at(r).at(c);
            QVERIFY2(got.isNull() == want.isNull(), qPrintable(QStringLiteral("row %1 column %2").arg(r).arg(c)));
            if (want.isNull())
                continue;
            if (columns.at(c).kind == Kind::Float)
                QCOMPARE(got.toDouble(), want.toDouble());
            else
                QVERIFY2(got.toString() == want.toString(), qPrintable(QStringLiteral("row %1 column %2").arg(r).arg(c)));
        }
    }
}

void TestExchangeFormat::emptyRecordset()
{
    const QByteArray file = write({column(QStringLiteral("ID"), Kind::Integer)}, {});
    QVERIFY(file.endsWith("</s:Schema>\r\n<rs:data>\r\n</rs:data>\r\n</xml>"));
    const Read read = readAll(file);
    QVERIFY(read.schemaRead);
    QVERIFY(read.failure.isEmpty());
    QVERIFY(read.rows.isEmpty());
}

void TestExchangeFormat::writerRefusesWhatItCannotCarry_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("control character") << int(Kind::Text) << QVariant(QStringLiteral("bell\x07"));
    QTest::newRow("lone surrogate") << int(Kind::Text) << QVariant(QString(QChar(0xD800)));
    QTest::newRow("no such day") << int(Kind::DateTime) << QVariant(QStringLiteral("2003-02-30"));
    QTest::newRow("day first") << int(Kind::DateTime) << QVariant(QStringLiteral("12/05/2003"));
    QTest::newRow("text as number") << int(Kind::Integer) << QVariant(QStringLiteral("12a"));
    QTest::newRow("fraction as number") << int(Kind::Integer) << QVariant(12.5);
}

void TestExchangeFormat::writerRefusesWhatItCannotCarry()
{
    QFETCH(int, kind);
    QFETCH(QVariant, value);
    QString failure;
    write({column(QStringLiteral("ID"), Kind::Integer), column(QStringLiteral("PRFM1_RMK"), Kind(kind))},
          {{1, value}}, &failure);
    QVERIFY(failure.contains(QLatin1String("PRFM1_RMK")));
}

QTEST_GUILESS_MAIN(TestExchangeFormat)
#include "tst_exchangeformat.moc"
