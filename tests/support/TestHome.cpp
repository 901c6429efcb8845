/*
 * Gives each test its own temporary program and configuration folders, pointed to by ZEVKUL_HOME
 * and XDG_CONFIG_HOME. It also scripts the prompt service and builds an installation on demand.
 * Teardown reverses every step and restores the saved environment.
 */
#include "TestHome.h"

#include "ConfigIni.h"
#include "Global.h"
#include "Installation.h"
#include "Prompt.h"
#include "modNew.h"

#include <QtGlobal>

// The old values are read in the initializer list, before the body overwrites them, so the
// destructor can restore them.
TestHome::TestHome()
    : m_oldHome(qgetenv("ZEVKUL_HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
{
    qputenv("ZEVKUL_HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    Prompt::beginScript();
    // A program end during a test only prints a warning, so the test process keeps running.
    modNew::setEndProgramHandler([](int code) { qWarning("The program would end here (code %d)", code); });
}

TestHome::~TestHome()
{
    modNew::CloseConnections();
    Prompt::endScript();
    modNew::setEndProgramHandler({});
    modNew::setBankSetupRunner({});
    modNew::setLoginLauncher({});
    gBankID.clear();
    gBankName.clear();
    gBankType.clear();
    gIsPublic.clear();
    gRRB.clear();
    gUserID.clear();
    Installation::setShippedFolder(QString());
    qputenv("ZEVKUL_HOME", m_oldHome);
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
}

void TestHome::writeConfig(const QString &bankId, const QString &bankName, const QString &bankType,
                           const QString &isPublic, const QString &rrb)
{
    // The same values go to the INSTALL section and the globals, so code reading either sees one
    // bank.
    ConfigIni(modNew::ConfigFile())
        .writeKeys(QStringLiteral("INSTALL"), {{QStringLiteral("BANKID"), bankId},
                                                {QStringLiteral("BANKNAME"), bankName},
                                                {QStringLiteral("BANKTYPE"), bankType},
                                                {QStringLiteral("ISPUBLIC"), isPublic},
                                                {QStringLiteral("RRB"), rrb}});
    gBankID = bankId;
    gBankName = bankName;
    gBankType = bankType;
    gIsPublic = isPublic;
    gRRB = rrb;
}

bool TestHome::install()
{
    writeConfig();
    QString error;
    // Data sources are registered only after the databases are created; either failure fills
    // `error`.
    if (!Installation::createDatabases(folder(), &error) || !Installation::registerDataSources(folder(), &error)) {
        qWarning("Installation failed: %s", qPrintable(error));
        return false;
    }
    if (!modNew::OpenConnections())
        return false;
    gUserID = QStringLiteral("ADMIN");
    return true;
}
