#pragma once

#include "ReadFailures.h"

#include <QWidget>
#include <memory>

class FieldTable;
class OfficeCascades;
class clsBranch;
class clsTextBox;

namespace Ui {
class frmNAIOMaster;
}

// Browsing window of the register laid out for NAIOs: shows one office at a
// time, by bank code and NAIO number or by stepping through the register
// with the toolbar's First, Previous, Next and Last. Nothing typed here is
// ever written.
class frmNAIOMaster : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool IsDirty READ IsDirty WRITE setIsDirty)

public:
    explicit frmNAIOMaster(QWidget *parent = nullptr);
    ~frmNAIOMaster() override;

    bool IsDirty() const { return m_isDirty; }
    void setIsDirty(bool dirty) { m_isDirty = dirty; }

    Q_INVOKABLE void LastRecord();
    Q_INVOKABLE void FirstRecord();
    Q_INVOKABLE void NextRecord();
    Q_INVOKABLE void PreviousRecord();
    Q_INVOKABLE void NewRecord();
    Q_INVOKABLE void Pro_GetData();
    Q_INVOKABLE void Pro_GetDataQ();
    // Browsing only: saves nothing.
    Q_INVOKABLE void SaveRecord() {}

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    clsBranch &record();
    void connectReactions();
    clsTextBox *wrapper(const char *box) const;
    void setFilter(const char *box, const QString &condition, const QString &argument) const;
    int cursor() const;
    void goTo(int id);
    void showOffice(bool stepped);
    void ShowDescriptions();
    void bankGroupChanged();
    void tabSelected(int index);

    std::unique_ptr<Ui::frmNAIOMaster> ui;
    std::unique_ptr<FieldTable> m_fields;
    std::unique_ptr<clsBranch> m_record;
    OfficeCascades *m_cascades = nullptr;
    // The reads behind the boxes: a failure is told, never shown as "none".
    ReadFailures m_reads;
    bool m_isDirty = false;
    bool m_placed = false;
};
