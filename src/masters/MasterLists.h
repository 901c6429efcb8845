#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>

// Small read helpers the record classes share for their list members.
namespace MasterLists {

// Runs a query and hands it back open (inactive when it failed).
QSqlQuery open(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});

// One line per row, each ended by CR LF; empty when there is no row or the
// query fails.
QString joinRows(const QSqlDatabase &db, const QString &sql, const QVariantList &binds,
                 const std::function<QString(const QSqlRecord &)> &line);

} // namespace MasterLists
