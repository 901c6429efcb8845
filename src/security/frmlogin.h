#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class frmlogin;
}

// The login window: the first window of a run. Three refused attempts, or
// closing it, end the program; a successful login opens the main window.
class frmlogin : public QWidget
{
    Q_OBJECT

public:
    explicit frmlogin(QWidget *parent = nullptr);
    ~frmlogin() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void cmdLogin_Click();
    void endProgram();

    std::unique_ptr<Ui::frmlogin> ui;
    qint16 m_attempt = 1;
    bool m_done = false; // logged in, or the program is ending
};
