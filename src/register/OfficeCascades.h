#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QWidget;
class ReadFailures;
class clsBranch;
class clsCenterMaster;
class clsTextBox;

// What the two register windows keep in step the same way while a code is
// typed or loaded: the lookup filters of district, centre and development
// block, the UCN Part II of the location, the base office of a UCN Part I,
// and the merged-with office of the merger frame. The window's controls are
// found by their names. A read that fails leaves the boxes it would fill as
// they were and is noted in the window's `reads`.
class OfficeCascades : public QObject
{
public:
    // `record` answers the office lookups; `wrapper` gives the wrapper of a
    // box by its name (nullptr while the window has not made them yet).
    OfficeCascades(QWidget *window, ReadFailures &reads, std::function<clsBranch &()> record,
                   std::function<clsTextBox *(const QString &)> wrapper);
    ~OfficeCascades() override;

    // Derives the population-range group from district and centre and shows
    // the UCN Part II.
    void ShowUcnPart2();
    // The merger frame's UCN Part I; a real change looks up the office.
    void setMergerUcn(const QString &ucn);
    QString mergerUcn() const;

private:
    void showMergedWithOffice();
    QLineEdit *box(const char *name) const;
    QLabel *label(const char *name) const;
    void setFilter(const char *box, const QString &condition, const QString &argument) const;

    QWidget *m_window;
    ReadFailures &m_reads;
    std::function<clsBranch &()> m_record;
    std::function<clsTextBox *(const QString &)> m_wrapper;
    std::unique_ptr<clsCenterMaster> m_centre;
};
