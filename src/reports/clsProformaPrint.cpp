#include "clsProformaPrint.h"

#include "Db.h"
#include "Global.h"
#include "clsParameterMaster.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <numeric>

namespace {

// One code of a return and its text, as a pair of columns of the code-text
// table. The code is copied as stored; its text is looked up in the code
// list `codeType`, with the code trimmed or as stored.
struct CodeText {
    const char *codeColumn;
    const char *textColumn;
    const char *source;   // the return's column holding the code
    const char *codeType; // the code list that names it
    bool trimmed;         // the code is trimmed before the lookup
    int fillOrder;        // when its text is looked up, after the number
    bool naio;            // the NAIO print carries it too
};

// Proforma I: the business status and the area of the currency chest.
const CodeText kProforma1[] = {
    {"BusCode", "BusDesc", "PRFM1_BUS_STAT", "51", true, 1, true},
    {"AreaCode", "AreaDesc", "PRFM1_CURR_CH_AR", "19", true, 2, false},
};

// Proforma II, in the order of the table's columns. Government business, the
// conversion bank and the licence's regional office are named through their
// help codes (51: code list "3"; 61: code list "51"), which take the code as
// stored; the others go to their code lists with the code trimmed.
const CodeText kProforma2[] = {
    {"BusCode", "BusDesc", "PRFM2_N_BUS_STAT", "51", true, 1, true},
    {"ADCatCode", "ADCatDesc", "PRFM2_N_AD_CAT", "9", true, 2, false},
    {"CurrChCode", "CurrChDesc", "PRFM2_N_CURR_CH_TYP", "13", true, 4, false},
    {"AreaCode", "AreaDesc", "PRFM2_CURR_CH_AR", "19", true, 6, false},
    {"GovtCode", "GovtDesc", "PRFM2_O_GOVT_BUS_IND", "3", false, 5, true},
    {"ConvCode", "ConvDesc", "PRFM2_CONV_BK_CODE", "51", false, 3, false},
    {"LicRevalCode", "LicRevalDesc", "PRFM2_LICENSE_AT_REVAL", "3", false, 7, false},
};

// The code pairs of a print, in column order.
QList<CodeText> codeTexts(int proforma, bool naio)
{
    QList<CodeText> out;
    auto take = [&](const auto &table) {
        for (const CodeText &c : table)
            if (!naio || c.naio)
                out << c;
    };
    if (proforma == 1)
        take(kProforma1);
    else
        take(kProforma2);
    return out;
}

} // namespace

clsProformaPrint::clsProformaPrint(int proforma, QString branchType)
    : m_proforma(proforma == 1 ? 1 : 2), m_branchType(std::move(branchType))
{
}

QString clsProformaPrint::table() const
{
    return m_proforma == 1 ? QStringLiteral("ZEV_KUL_T_PRFM1") : QStringLiteral("ZEV_KUL_T_PRFM2");
}

QString clsProformaPrint::idColumn() const
{
    return m_proforma == 1 ? QStringLiteral("PRFM1_ID") : QStringLiteral("PRFM2_ID");
}

bool clsProformaPrint::Returns(qint64 from, qint64 to, ReportTable &rows, DbError *error) const
{
    const QString prefix = m_proforma == 1 ? QStringLiteral("PRFM1_") : QStringLiteral("PRFM2_");
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2ID >= ? AND %2ID <= ? AND %2BRNCH_TYPE = ? ORDER BY %2ID")
                            .arg(table(), prefix);
    QSqlQuery query(gConnMain());
    query.setForwardOnly(true);
    if (!Db::exec(query, sql, {from, to, m_branchType}, error))
        return false;
    rows = ReportTable::fromQuery(query, ReportTable::dateColumnsOf(gConnMain(), table()));
    return true;
}

ReportTable clsProformaPrint::CodeTexts(const ReportTable &returns, DbError *error) const
{
    DbError failure;
    const QList<CodeText> pairs = codeTexts(m_proforma, m_branchType == QLatin1String("01"));
    QStringList columns{idColumn()};
    for (const CodeText &c : pairs)
        columns << QLatin1String(c.codeColumn) << QLatin1String(c.textColumn);
    ReportTable texts(columns);

    // The texts in the order they are looked up: by fill order.
    QList<int> byFill(pairs.size());
    std::iota(byFill.begin(), byFill.end(), 0);
    std::stable_sort(byFill.begin(), byFill.end(),
                     [&](int a, int b) { return pairs.at(a).fillOrder < pairs.at(b).fillOrder; });

    clsParameterMaster &codeLists = gParameterMaster();
    // The code lists do not change during one print: each code is read once.
    QHash<QString, QString> known;
    auto textOf = [&](const CodeText &c, const QString &code) {
        const QString lookedUp = c.trimmed ? code.trimmed() : code;
        const QString key = QLatin1String(c.codeType) + QLatin1Char('\x1f') + lookedUp;
        if (const auto found = known.constFind(key); found != known.cend())
            return *found;
        const QString text = codeLists.GetVal(QLatin1String(c.codeType), lookedUp, &failure);
        if (!failure.isError())
            known.insert(key, text);
        return text;
    };

    const int idAt = returns.columnIndex(idColumn());
    QList<int> sourceAt;
    for (const CodeText &c : pairs)
        sourceAt << returns.columnIndex(QLatin1String(c.source));
    for (int r = 0; r < returns.rowCount(); ++r) {
        QVector<QVariant> row(columns.size());
        row[0] = idAt < 0 ? QVariant() : QVariant(returns.value(r, idAt).toDouble());
        for (int i : byFill) {
            const QVariant stored = sourceAt.at(i) < 0 ? QVariant() : returns.value(r, sourceAt.at(i));
            // A return without the code has an empty code and an empty text.
            const QString code = stored.isNull() ? QString() : stored.toString();
            row[1 + 2 * i] = code;
            row[2 + 2 * i] = textOf(pairs.at(i), code);
            if (failure.isError()) {
                if (error)
                    *error = failure;
                return texts;
            }
        }
        texts.appendRow(std::move(row));
    }
    return texts;
}
