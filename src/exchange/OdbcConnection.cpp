#include "OdbcConnection.h"

#include <QAtomicInt>
#include <QSqlError>

const QString OdbcConnection::kOldDataSource = QStringLiteral("VUZIRE");
const QString OdbcConnection::kOldUser = QStringLiteral("hyoirfh");
const QString OdbcConnection::kOldPassword = QStringLiteral("molbret");
const QString OdbcConnection::kExternalDataSource = QStringLiteral("pobu");

namespace {
QAtomicInt g_serial;
}

OdbcConnection::OdbcConnection(const QString &dataSource, const QString &user, const QString &password)
    : m_name(QStringLiteral("odbc-%1-%2").arg(dataSource).arg(g_serial.fetchAndAddRelaxed(1))),
      m_dataSource(dataSource)
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
    if (!m_db.isValid()) {
        m_error = QStringLiteral("The ODBC driver of Qt is not installed.");
        return;
    }
    m_db.setDatabaseName(dataSource);
    m_db.setUserName(user);
    m_db.setPassword(password);
    if (!m_db.open()) {
        m_error = driverText(m_db.lastError());
        if (m_error.trimmed().isEmpty())
            m_error = QStringLiteral("The data source %1 could not be opened.").arg(dataSource);
    }
}

QString OdbcConnection::driverText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

OdbcConnection::~OdbcConnection()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}
