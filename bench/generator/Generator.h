#pragma once

#include "FictionalData.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct sqlite3;
class BulkInsert;

// Fills an installation with fictional reference data, register and returns
// at realistic volumes times a scale: states, districts, development blocks,
// centres with their district links, A.D. centres, bank groups and banks,
// regions and cities, the offices of the installation's bank, and Proforma I
// and II returns. The same scale and seed always give the same data. Each
// table is emptied and filled in one transaction of its own.
class Generator
{
public:
    static constexpr quint64 kDefaultSeed = 20100401;

    // Rows written per table, in the order of filling.
    struct TableCount
    {
        QString table;
        qint64 rows = 0;
        double seconds = 0;
    };

    Generator(QString programFolder, double scale, quint64 seed = kDefaultSeed);

    // Creates a new installation in the folder when it holds none: config.INI
    // for a fictional bank, both databases, and the registration of their
    // data sources in the installation's own registry (under configFolder),
    // never in the user's.
    static bool ensureInstallation(const QString &programFolder, QString *error);
    // The configuration folder of an installation's own data-source registry:
    // the program opens the installation with ZEVKUL_HOME set to the program
    // folder and XDG_CONFIG_HOME to this folder.
    static QString configFolder(const QString &programFolder);

    bool run(QString *error);
    const std::vector<TableCount> &counts() const { return m_counts; }
    // Called after each table with its count.
    std::function<void(const TableCount &)> onTableDone;

    // Target volumes at scale 1.
    static constexpr qint64 kStates = 36;
    static constexpr qint64 kDistricts = 750;
    static constexpr qint64 kBlocks = 7000;
    static constexpr qint64 kCentres = 600000;
    static constexpr qint64 kBanks = 500;
    static constexpr qint64 kOffices = 25000;
    static constexpr qint64 kProforma1 = 100000;
    static constexpr qint64 kProforma2 = 100000;

private:
    struct State { QString code, name; };
    struct District { QString code, name; int state; qint64 firstCentre, centres; int blocks; qint64 firstBlock = 0; };
    struct Office
    {
        QString number, type, name, baseNumber;
        int district;
        qint64 centre;
        QDate opened;
    };
    struct Band { qint64 code, low, high, group; };
    using Filler = std::function<bool(BulkInsert &, QString *)>;

    qint64 scaled(qint64 base) const;
    bool fill(sqlite3 *db, const QString &table, const QStringList &columns, const Filler &filler, QString *error,
              const QStringList &emptyTexts = {});
    bool exec(sqlite3 *db, const QString &sql, QString *error);

    bool fillMasters(QString *error);
    bool fillMain(QString *error);
    bool fillOffices(sqlite3 *db, QString *error);
    bool fillProforma1(sqlite3 *db, QString *error);
    bool fillProforma2(sqlite3 *db, QString *error);

    QString centreCode(qint64 centre) const;
    QString centreName(qint64 centre) const { return m_names.placeName(1000000 + centre); }
    // The name of a branch, after its centre (its NAIOs stand in the same centre).
    QString branchName(qint64 centre) const { return centreName(centre) + QStringLiteral(" BRANCH"); }
    QString band(qint64 population) const;
    QString date(const QDate &d) const { return d.toString(Qt::ISODate); }
    QDate randomDate(const QDate &from, const QDate &to);
    QString ucn2(const Office &o) const;
    // The development block of an office's centre: its code and name
    // (empty for a district without blocks).
    std::pair<QString, QString> block(const Office &o) const;

    QString m_folder;
    double m_scale;
    FictionalData m_random;
    FictionalData m_names;
    QString m_bankId, m_bankName, m_bankGroup;
    std::vector<State> m_states;
    std::vector<District> m_districts;
    std::vector<int> m_population;        // by centre id
    std::vector<int> m_centreDistrict;    // by centre id
    std::vector<Office> m_offices;
    std::vector<Band> m_bands;
    std::vector<TableCount> m_counts;
};
