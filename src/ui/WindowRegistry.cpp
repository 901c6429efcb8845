#include "WindowRegistry.h"

#include <QHash>

namespace {
QHash<QString, WindowRegistry::Factory> &factories()
{
    static QHash<QString, WindowRegistry::Factory> f;
    return f;
}
} // namespace

void WindowRegistry::add(const QString &menuName, Factory factory) { factories().insert(menuName, std::move(factory)); }
bool WindowRegistry::contains(const QString &menuName) { return factories().contains(menuName); }

QWidget *WindowRegistry::create(const QString &menuName)
{
    const auto it = factories().constFind(menuName);
    return it == factories().constEnd() ? nullptr : (*it)();
}

QStringList WindowRegistry::names() { return factories().keys(); }
void WindowRegistry::clear() { factories().clear(); }
