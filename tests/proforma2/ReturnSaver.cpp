// A second copy of the program for the tests of copies that save at once:
// it opens the installation named by ZEVKUL_HOME (its data sources
// registered in XDG_CONFIG_HOME) as the program does, says "ready", waits
// until the file GO_FILE exists, and then saves N new returns of each
// Proforma one after another, as the return windows save them, each new
// return proposed a moment before it is saved, as a clerk types it. It prints
// "saved <table> <number>" for each and ends with 0; a save that fails
// prints "failed <table> <the database's text>" and every message shown, and
// ends with 1.
//
//   zevkul_returnsaver GO_FILE N

#include "Global.h"
#include "Prompt.h"
#include "clsPerform_2.h"
#include "clsPerform_I.h"
#include "modNew.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>

namespace {

// The milliseconds between the proposal of a new return and its save.
constexpr unsigned long kTyping = 15;

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

int failed(const QString &table, const DbError &error)
{
    say(QStringLiteral("failed %1 %2").arg(table, error.description));
    for (const QString &text : Prompt::shownTexts())
        say(QStringLiteral("shown ") + text);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    const QString go = args.at(1);
    const int count = args.at(2).toInt();
    Prompt::beginScript();
    modNew::setEndProgramHandler([](int code) { std::exit(code); });
    if (!modNew::ReadConfiguration() || !modNew::OpenConnections())
        return 2;
    gUserID = QStringLiteral("COPY%1").arg(QCoreApplication::applicationPid());
    say(QStringLiteral("ready"));
    while (!QFile::exists(go))
        QThread::msleep(5);

    clsPerform_I first;
    clsPerform_2 second;
    second.setLoadKind(QStringLiteral("00"));
    for (int i = 0; i < count; ++i) {
        // As the windows do: the proposed number read as a new return (a
        // number the other copy stored meanwhile reads as its return, and
        // the next one is proposed), the fields filled, the save storing it
        // under the next free number at that moment.
        first.setPRFM1_BRNCH_TYPE(QStringLiteral("00"));
        do
            first.setPRFM1_ID(first.GetnextId().toInt());
        while (!first.IsNew());
        first.setPRFM1_BRNCH_NAME(QStringLiteral("%1 RETURN %2").arg(gUserID).arg(i));
        QThread::msleep(kTyping);
        if (!first.SaveData())
            return failed(QStringLiteral("ZEV_KUL_T_PRFM1"), first.lastError());
        say(QStringLiteral("saved ZEV_KUL_T_PRFM1 %1").arg(first.PRFM1_ID()));

        do
            second.setID(second.GetnextId().toInt());
        while (!second.IsNew());
        second.setBRNCH_TYPE(QStringLiteral("00"));
        second.setBRNCH_NAME(QStringLiteral("%1 CHANGE %2").arg(gUserID).arg(i));
        QThread::msleep(kTyping);
        if (!second.SaveData())
            return failed(QStringLiteral("ZEV_KUL_T_PRFM2"), second.lastError());
        say(QStringLiteral("saved ZEV_KUL_T_PRFM2 %1").arg(second.ID()));
    }
    return 0;
}
