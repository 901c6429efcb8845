#pragma once

// What every return window test starts from and ends with: a test bank
// installed on a fresh program folder, the lookups and windows wired, states
// in the master, and the main window shown; at the end, every scripted answer
// used up. A test class takes it in beside QObject.

#include "TestHome.h"
#include "WindowDriver.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class ReturnFixture
{
protected:
    // Installs the test bank on a fresh program folder and runs `wire` (the
    // lookups and windows the test needs). False when the installation fails.
    bool installBank(const std::function<void()> &wire);
    // Shows the main window; false when it is not shown and active.
    bool showHost();
    // Closes the main window and the program folder, then checks that no
    // scripted answer was left over.
    void tearDown();
    // Saves from the toolbar, answering the question with Yes (or No).
    void save(bool yes = true);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<WindowDriver::Host> m_host;
};

namespace ReturnData {

// The states of the master, each (code, name), numbered from 1 in order.
bool seedStates(const QList<std::pair<QString, QString>> &states);

} // namespace ReturnData
