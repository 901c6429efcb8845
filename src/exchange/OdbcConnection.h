#pragma once

#include <QSqlDatabase>
#include <QString>

class QSqlError;

// A connection to an ODBC data source of the desktop, through Qt's ODBC
// driver, for the time the object lives: the previous system's database
// "VUZIRE" that the migration reads, or the external table "pobu" of the
// branch update. Nothing here knows which engine answers behind it.
class OdbcConnection
{
public:
    // The previous system's database and its fixed login.
    static const QString kOldDataSource;
    static const QString kOldUser;
    static const QString kOldPassword;
    // The data source of the branch update's external table (no login).
    static const QString kExternalDataSource;

    OdbcConnection(const QString &dataSource, const QString &user, const QString &password);
    ~OdbcConnection();
    OdbcConnection(const OdbcConnection &) = delete;
    OdbcConnection &operator=(const OdbcConnection &) = delete;

    // A failure as the driver words it (its own text, else Qt's).
    static QString driverText(const QSqlError &error);

    bool isOpen() const { return m_db.isOpen(); }
    // Why the connection could not be opened: the driver's own text.
    QString error() const { return m_error; }
    QSqlDatabase database() const { return m_db; }
    QString dataSource() const { return m_dataSource; }

private:
    QString m_name;
    QString m_dataSource;
    QSqlDatabase m_db;
    QString m_error;
};
