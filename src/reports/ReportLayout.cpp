#include "ReportLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QRectF>
#include <QPageSize>
#include <QRegularExpression>

namespace {

QString decodeEntities(QString text)
{
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

QStringList listOf(const QString &text, QChar separator)
{
    QStringList out;
    for (const QString &part : text.split(separator, Qt::SkipEmptyParts))
        if (const QString item = part.trimmed(); !item.isEmpty())
            out << item;
    return out;
}

std::optional<QPageSize> pageSizeNamed(const QString &name)
{
    static const struct {
        const char *name;
        QPageSize::PageSizeId id;
    } kSizes[] = {{"A3", QPageSize::A3}, {"A4", QPageSize::A4}, {"A5", QPageSize::A5},
                  {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}};
    for (const auto &s : kSizes)
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return QPageSize(s.id);
    return std::nullopt;
}

// "size=A4; orientation=landscape; margins=12 10 12 10"
bool readPage(const QString &text, QPageLayout &page, QString *why)
{
    QPageSize size(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins(10, 10, 10, 10);
    for (const QString &setting : listOf(text, QLatin1Char(';'))) {
        const qsizetype eq = setting.indexOf(QLatin1Char('='));
        const QString key = setting.left(eq).trimmed().toLower();
        const QString value = eq < 0 ? QString() : setting.mid(eq + 1).trimmed();
        if (key == QLatin1String("size")) {
            const auto named = pageSizeNamed(value);
            if (!named) {
                *why = QStringLiteral("the page size \"%1\" is unknown").arg(value);
                return false;
            }
            size = *named;
        } else if (key == QLatin1String("orientation")) {
            if (value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
                orientation = QPageLayout::Landscape;
            else if (value.compare(QLatin1String("portrait"), Qt::CaseInsensitive) != 0) {
                *why = QStringLiteral("the orientation \"%1\" is neither portrait nor landscape").arg(value);
                return false;
            }
        } else if (key == QLatin1String("margins")) {
            const QStringList parts = listOf(value, QLatin1Char(' '));
            QList<qreal> mm;
            for (const QString &p : parts) {
                bool ok = false;
                const qreal v = p.toDouble(&ok);
                if (!ok || v < 0)
                    break;
                mm << v;
            }
            if (mm.size() != 4) {
                *why = QStringLiteral("the margins \"%1\" are not four lengths in millimetres").arg(value);
                return false;
            }
            margins = QMarginsF(mm[3], mm[0], mm[1], mm[2]);
        } else {
            *why = QStringLiteral("the page setting \"%1\" is unknown").arg(setting);
            return false;
        }
    }
    page = QPageLayout(size, orientation, margins, QPageLayout::Millimeter);
    if (!page.isValid() || page.paintRect(QPageLayout::Millimeter).height() < 50
        || page.paintRect(QPageLayout::Millimeter).width() < 50) {
        *why = QStringLiteral("the margins leave no room on the page");
        return false;
    }
    return true;
}

} // namespace

std::optional<ReportLayout> ReportLayout::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!QFileInfo::exists(path)) {
        *error = QStringLiteral("The report layout \"%1\" was not found.").arg(path);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The report layout \"%1\" could not be opened: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return parse(QString::fromUtf8(file.readAll()), path, error);
}

std::optional<ReportLayout> ReportLayout::parse(const QString &text, const QString &path, QString *error)
{
    auto broken = [&](const QString &why) {
        *error = QStringLiteral("The report layout \"%1\" is not a valid layout: %2.").arg(path, why);
        return std::nullopt;
    };
    const qsizetype body = text.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    if (body < 0)
        return broken(QStringLiteral("it has no <body>"));

    ReportLayout layout;
    layout.path = path;
    layout.templateText = text;
    layout.page = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                              QPageLayout::Millimeter);

    static const QRegularExpression meta(
        QStringLiteral("<meta\\s+name\\s*=\\s*\"report-([a-z-]+)\"\\s+content\\s*=\\s*\"([^\"]*)\"\\s*/?>"),
        QRegularExpression::CaseInsensitiveOption);
    const QString head = text.left(body);
    for (auto it = meta.globalMatch(head); it.hasNext();) {
        const auto m = it.next();
        const QString key = m.captured(1).toLower();
        const QString value = decodeEntities(m.captured(2));
        QString why;
        if (key == QLatin1String("title")) {
            layout.storedTitle = value;
        } else if (key == QLatin1String("page")) {
            if (!readPage(value, layout.page, &why))
                return broken(why);
        } else if (key == QLatin1String("parameter")) {
            if (value.isEmpty())
                return broken(QStringLiteral("a parameter has no name"));
            layout.parameters << value;
        } else if (key == QLatin1String("group")) {
            layout.groupBy = listOf(value, QLatin1Char(','));
        } else if (key == QLatin1String("sum")) {
            layout.sums = listOf(value, QLatin1Char(','));
        } else if (key == QLatin1String("tabs")) {
            for (const QString &stop : listOf(value, QLatin1Char(' '))) {
                const bool right = stop.endsWith(QLatin1Char('r'));
                bool ok = false;
                const qreal mm = (right ? stop.chopped(1) : stop).toDouble(&ok);
                if (!ok || mm <= 0)
                    return broken(QStringLiteral("the tab stop \"%1\" is not a length in millimetres").arg(stop));
                layout.tabStops << QTextOption::Tab(mm, right ? QTextOption::RightTab : QTextOption::LeftTab);
            }
        } else if (key == QLatin1String("rows-per-page")) {
            bool ok = false;
            layout.rowsPerPage = value.toInt(&ok);
            if (!ok || layout.rowsPerPage < 1)
                return broken(QStringLiteral("the rows per page \"%1\" are not a number of rows").arg(value));
        } else {
            return broken(QStringLiteral("the setting \"report-%1\" is unknown").arg(key));
        }
    }
    return layout;
}
