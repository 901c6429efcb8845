#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh program folder and configuration folder for one test: sets
// ZEVKUL_HOME and XDG_CONFIG_HOME, scripts the prompt service, and undoes it
// all (connections closed, globals cleared, the folder of the shipped files
// the executable's again) when it goes.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    QString folder() const { return m_home.path(); }
    QString configFolder() const { return m_config.path(); }
    bool isValid() const { return m_home.isValid() && m_config.isValid(); }

    // Writes config.INI for a fictional bank and sets the installation values.
    void writeConfig(const QString &bankId = QStringLiteral("999"), const QString &bankName = QStringLiteral("TEST BANK"),
                     const QString &bankType = QStringLiteral("0"), const QString &isPublic = QStringLiteral("1"),
                     const QString &rrb = QStringLiteral("False"));
    // A complete installation: config, both databases, data sources, and the
    // connections open; gUserID is "ADMIN". Returns false with a warning on failure.
    bool install();

private:
    QTemporaryDir m_home;
    QTemporaryDir m_config;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
};
