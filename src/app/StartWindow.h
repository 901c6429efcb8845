#pragma once

#include <QObject>
#include <QString>

// The command-line option "--window NAME": once the main window is shown
// after the login, the window registered under NAME opens in it, for a user
// of the group ADMIN. It is how an administrator reaches a window that no
// menu entry opens (the migration window frmImportOldData).
class StartWindow : public QObject
{
    Q_OBJECT

public:
    // The name given after --window in `arguments`; empty when none.
    static QString requested(const QStringList &arguments);

    explicit StartWindow(QString name, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void open();

    QString m_name;
    bool m_done = false;
};
