#pragma once

#include <QString>

class QLineEdit;

namespace modNew {
// The name of `code` under `helpCode`; empty when it has none. Rules for 5, 9, 20 rewrite `field`'s text.
QString GetHelpDescription(int helpCode, const QString &code, QLineEdit *field = nullptr, const QString &argument = QString(), const QString &condition = QString());
// Runs the lookup grid for a field, writes back the chosen code, returns its name (or empty).
QString ShowLookup(int helpCode, QLineEdit *field, const QString &condition = QString(), bool isKeyField = false, const QString &argument = QString());
}
