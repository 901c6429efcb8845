#pragma once

#include "FictionalData.h"

#include <QString>
#include <functional>
#include <vector>

struct sqlite3;
class BulkInsert;

// Writes a database of the previous system as an SQLite file: its masters,
// code lists, banks and offices under the old table and column names, the
// prepared table QEB, the check tables of the duplicate-centre listings with
// their views; and, in a file of its own, the external table of the branch
// update (EXT_BRNCH). It
// is consistent in itself (every office's district, centre and block exist)
// and holds the volumes of the installation the generator makes, times the
// scale. The same scale and seed give the same file.
class OldGenerator
{
public:
    static const char *const kExternalTable;
    // The file of the external table beside the old database:
    // "<name>-external.db".
    static QString externalFile(const QString &oldFile);

    OldGenerator(QString file, double scale, quint64 seed);

    bool run(QString *error);
    // Called after each table with its name and row count.
    std::function<void(const QString &table, qint64 rows, double seconds)> onTableDone;

private:
    using Filler = std::function<bool(BulkInsert &)>;
    bool fill(const QString &table, const QStringList &columns, const Filler &filler, QString *error);
    bool exec(const QString &sql, QString *error);
    qint64 scaled(qint64 base) const;

    struct District { QString code; int state; qint64 firstCentre, centres; int blocks; };
    struct Office { QString bank, number, district, centre, block, group, name; bool coop; };

    QString m_file;
    double m_scale;
    FictionalData m_random;
    FictionalData m_names;
    sqlite3 *m_db = nullptr;
    std::vector<District> m_districts;
    std::vector<int> m_centreDistrict;
    std::vector<int> m_population;
    std::vector<Office> m_offices;
};
