#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Factories of the child windows, keyed by the name of the menu control that
// opens them. The application's wiring registers them; the main window asks.
namespace WindowRegistry {

using Factory = std::function<QWidget *()>;

void add(const QString &menuName, Factory factory);
bool contains(const QString &menuName);
// A new window for the entry, or nullptr when none is registered.
QWidget *create(const QString &menuName);
QStringList names();
void clear();

} // namespace WindowRegistry
