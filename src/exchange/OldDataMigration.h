#pragma once

#include "BranchUpdate.h"
#include "MigrationPhase.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The migration of the previous system's database into this installation:
// the development blocks of the centres from the prepared table QEB, then
// each ticked phase in its fixed order, each phase all or nothing. The old
// database is read through its ODBC data source with the fixed login.
class OldDataMigration
{
public:
    // The boxes of the migration window that tick the steps of a run.
    enum Box {
        CodeLists = 1,
        AdCentres = 2,
        BankGroups = 3,
        Centres = 4,
        DevelopmentBlocks = 5,
        Districts = 6,
        Regions = 7,
        States = 8,
        Banks = 9,
        Branches = 10,
        ExternalUpdate = 11,
        CentreBlocks = 12,
    };

    // What one run did.
    struct Report {
        // The old database could not be opened: the driver's text (nothing ran).
        QString connectionError;
        // The centres' development blocks set from QEB, when ticked and done.
        std::optional<PhaseResult> centreBlocks;
        // The phases done, in order.
        QList<PhaseResult> done;
        // The step that was undone and ended the run.
        std::optional<PhaseFailure> failure;
        // The branch update, when it ran in place of the phases.
        std::optional<BranchUpdate::Result> branchUpdate;

        bool ok() const
        {
            return connectionError.isEmpty() && !failure
                   && (!branchUpdate || (branchUpdate->refusal.isEmpty() && branchUpdate->commitFailure.isEmpty()));
        }
        // The closing message of the run.
        QString message() const;
    };

    // The phases in their order: box, name and progress text.
    struct Phase {
        Box box;
        QString name;
        QString progress;
    };
    static const QList<Phase> &phases();

    // The progress text of the centre update, before its counter.
    static const QString kCentreBlocksProgress;

    // Runs the steps of the ticked boxes; `show` receives the progress line.
    // With ExternalUpdate ticked, the branch update from the external table
    // named `table` runs in place of the phases.
    static Report run(const QSet<int> &ticked, const ProgressPacer::Show &show, const QString &table = QString());
};
