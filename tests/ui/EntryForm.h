#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

// Types a character that QTest::keyClicks cannot (outside ASCII).
inline void typeChar(QWidget *widget, QChar c)
{
    QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A small data-entry window for driving the control wrappers: any widgets in
// tab order, the IsDirty property and a Pro_GetData that counts its calls and
// can run a scripted action.
class EntryForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool IsDirty MEMBER dirty)

public:
    EntryForm() { new QVBoxLayout(this); }

    template<typename W = QLineEdit>
    W *add(const QString &name)
    {
        auto *w = new W(this);
        w->setObjectName(name);
        layout()->addWidget(w);
        return w;
    }

    // Shows the window and makes it the active one, so that focus changes
    // send their events as they do for a user.
    bool activate()
    {
        show();
        QApplication::setActiveWindow(this);
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }

    Q_INVOKABLE void Pro_GetData()
    {
        ++getDataCalls;
        if (onGetData)
            onGetData();
    }

    bool dirty = false;
    int getDataCalls = 0;
    std::function<void()> onGetData;
};
