#include "frmAbout.h"
#include "ui_frmAbout.h"

#include "ChildWindow.h"
#include "EscapeKey.h"
#include "ExternalProgram.h"
#include "Prompt.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>

const QString frmAbout::kWebAddress = QStringLiteral("https://www.example.org/zevkul");
const QString frmAbout::kSupportEmail = QStringLiteral("zevkul-support@example.org");
const QStringList frmAbout::kSysInfoPrograms = {QStringLiteral("kinfocenter"), QStringLiteral("hardinfo2"),
                                                QStringLiteral("hardinfo")};

namespace {

const QString kOpener = QStringLiteral("xdg-open");

// The product's mark: the central bank's initials on a round seal.
QPixmap productLogo()
{
    QPixmap logo(64, 64);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x1f, 0x4e, 0x79));
    painter.setPen(QPen(QColor(0xc9, 0xa2, 0x27), 4));
    painter.drawEllipse(logo.rect().adjusted(3, 3, -3, -3));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("ZEV"));
    return logo;
}

} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmAbout>())
{
    ui->setupUi(this);
    ui->Image1->setPixmap(productLogo());
    ui->Label3_1->setText(tr("Branch Banking Statistics Division"));
    ui->Label4->setText(tr("Department of Banking Statistics, ZEV"));
    ui->Label3_0->setText(tr("Developed for ZEV by the KUL System development team"));
    ui->lblurl->setText(kWebAddress);
    ui->lblemail->setText(kSupportEmail);
    ui->lblurl->installEventFilter(this);
    ui->lblemail->installEventFilter(this);

    connect(ui->cmdOK, &QPushButton::clicked, this, [this] { ChildWindow::close(this); });
    connect(ui->cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    EscapeKey::closes(this);
}

frmAbout::~frmAbout() = default;

bool frmAbout::event(QEvent *event)
{
    // The main window puts us into a workspace frame; that frame gets the
    // fixed dialog border of an about box.
    if (event->type() == QEvent::ParentChange)
        ChildWindow::useDialogFrame(ChildWindow::frameOf(this));
    return QWidget::event(event);
}

void frmAbout::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // The about box opens at the top left corner of the workspace.
    ChildWindow::outer(this)->move(0, 0);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == ui->lblurl) {
            gotoweb();
            return true;
        }
        if (watched == ui->lblemail) {
            sendemail();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmAbout::StartSysInfo()
{
    // The first program of the list that is installed is the one started.
    for (const QString &name : kSysInfoPrograms) {
        const QString program = ExternalProgram::locate(name);
        if (program.isEmpty())
            continue;
        if (ExternalProgram::start(program))
            return;
        break;
    }
    Prompt::info(QStringLiteral("System Information Is Unavailable At This Time"));
}

// The desktop's handler is left to report its own failures.
void frmAbout::gotoweb()
{
    ExternalProgram::start(kOpener, {kWebAddress});
}

void frmAbout::sendemail()
{
    ExternalProgram::start(kOpener, {QStringLiteral("mailto:") + kSupportEmail});
}

bool frmAbout::GetKeyValue(quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    KeyVal.clear();
    QSettings::Scope scope;
    if (KeyRoot == HKEY_LOCAL_MACHINE)
        scope = QSettings::SystemScope;
    else if (KeyRoot == HKEY_CURRENT_USER)
        scope = QSettings::UserScope;
    else
        return false;

    const QStringList path = KeyName.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (path.isEmpty() || SubKeyRef.isEmpty())
        return false;
    // Reading needs read access only; the settings are never written here.
    QSettings settings(QSettings::NativeFormat, scope, path.at(0), path.value(1));
    if (settings.status() != QSettings::NoError || !QFileInfo::exists(settings.fileName()))
        return false;
    const QString group = path.mid(2).join(QLatin1Char('/'));
    if (!group.isEmpty())
        settings.beginGroup(group);
    const QVariant value = settings.value(SubKeyRef);
    if (!value.isValid() || !value.canConvert<QString>())
        return false;
    KeyVal = value.toString();
    if (KeyVal.endsWith(QChar(0)))
        KeyVal.chop(1);
    return true;
}
