#include "WindowContract.h"

#include "Prompt.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QObject>
#include <exception>

namespace {

int methodIndex(const QObject *window, const char *name, bool withText)
{
    if (!window)
        return -1;
    const QByteArray sig = QByteArray(name) + (withText ? "(QString)" : "()");
    return window->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(sig.constData()).constData());
}

template<typename F>
bool guarded(F &&f)
{
    try {
        return f();
    } catch (const std::exception &e) {
        Prompt::show(QString::fromLocal8Bit(e.what()), QString(), Prompt::Icon::Critical);
    }
    return true;
}

} // namespace

bool WindowContract::has(const QObject *window, const char *name, bool withText)
{
    return methodIndex(window, name, withText) >= 0;
}

bool WindowContract::call(QObject *window, const char *name)
{
    if (!has(window, name))
        return false;
    return guarded([&] { return QMetaObject::invokeMethod(window, name, Qt::DirectConnection); });
}

bool WindowContract::callWithText(QObject *window, const char *name, const QString &text)
{
    if (!has(window, name, true))
        return false;
    return guarded([&] { return QMetaObject::invokeMethod(window, name, Qt::DirectConnection, Q_ARG(QString, text)); });
}

bool WindowContract::isDirty(const QObject *window)
{
    return window && window->property("IsDirty").toBool();
}

bool WindowContract::setDirty(QObject *window, bool dirty)
{
    if (!window || window->metaObject()->indexOfProperty("IsDirty") < 0)
        return false;
    return window->setProperty("IsDirty", dirty);
}
