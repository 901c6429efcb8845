#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace Ui {
class frmAbout;
}

// The about box of the Help menu: the product, its makers, where to find
// them, and a way into the desktop's system-information program.
class frmAbout : public QWidget
{
    Q_OBJECT

public:
    // Root keys of the settings read by GetKeyValue.
    static constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
    static constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;

    static const QString kWebAddress;
    static const QString kSupportEmail;
    // The desktop's system-information programs, in the order they are tried.
    static const QStringList kSysInfoPrograms;

    explicit frmAbout(QWidget *parent = nullptr);
    ~frmAbout() override;

    // Starts the system-information program, or says that there is none.
    void StartSysInfo();
    // Opens the web page and a new mail to the support address.
    void gotoweb();
    void sendemail();

    // Reads one value of the desktop's settings: `KeyRoot` chooses the
    // machine's or the user's settings, `KeyName` is the backslash-separated
    // path "Organisation\Application[\Group...]", `SubKeyRef` the value's
    // name. True when the value was read; otherwise `KeyVal` is empty.
    static bool GetKeyValue(quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::frmAbout> ui;
    bool m_placed = false;
};
