#pragma once

// Reads back a workbook (.xlsx) as a spreadsheet program does: its sheets in
// order with their names, every cell's value, and the header cells' bold
// font and fill colour. The package is opened with unzip and its XML parts
// read with QXmlStreamReader.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QXmlStreamReader>

class WorkbookReader
{
public:
    struct Cell {
        QVariant value;     // QString, double or bool; invalid when the cell is empty
        bool bold = false;
        QString fill;       // the fill colour as RRGGBB, empty for none
        QString numberFormat;
    };
    struct Sheet {
        QString name;
        // Row and column from 0.
        QMap<int, QMap<int, Cell>> rows;
        int rowCount() const { return rows.isEmpty() ? 0 : rows.lastKey() + 1; }
        Cell cell(int row, int column) const { return rows.value(row).value(column); }
        QVariant value(int row, int column) const { return cell(row, column).value; }
    };

    explicit WorkbookReader(const QString &file) : m_file(file) { read(); }

    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }
    const QList<Sheet> &sheets() const { return m_sheets; }

private:
    QByteArray part(const QString &name)
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), m_file, name});
        unzip.waitForFinished(60000);
        return unzip.readAllStandardOutput();
    }

    static QString attr(const QXmlStreamReader &x, const char *name)
    {
        return x.attributes().value(QLatin1String(name)).toString();
    }

    void read()
    {
        const QByteArray workbook = part(QStringLiteral("xl/workbook.xml"));
        if (workbook.isEmpty()) {
            m_error = QStringLiteral("no xl/workbook.xml in ") + m_file;
            return;
        }
        // Relationship ids to part names.
        QHash<QString, QString> targets;
        for (QXmlStreamReader x(part(QStringLiteral("xl/_rels/workbook.xml.rels"))); !x.atEnd();)
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship"))
                targets.insert(attr(x, "Id"), attr(x, "Target"));
        readStrings();
        readStyles();
        for (QXmlStreamReader x(workbook); !x.atEnd();) {
            if (x.readNext() != QXmlStreamReader::StartElement || x.name() != QLatin1String("sheet"))
                continue;
            Sheet sheet;
            sheet.name = attr(x, "name");
            const QString rid = x.attributes().value(QLatin1String("r:id")).toString();
            readSheet(part(QStringLiteral("xl/") + targets.value(rid)), sheet);
            m_sheets << sheet;
        }
        m_valid = !m_sheets.isEmpty();
    }

    void readStrings()
    {
        QXmlStreamReader x(part(QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inString = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inString = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && inString) {
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                m_strings << current;
                inString = false;
            }
        }
    }

    void readStyles()
    {
        QXmlStreamReader x(part(QStringLiteral("xl/styles.xml")));
        QList<bool> fontsBold;
        QStringList fills;
        QHash<int, QString> formats;
        QString section;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const auto n = x.name();
                if (n == QLatin1String("fonts") || n == QLatin1String("fills") || n == QLatin1String("cellXfs")
                    || n == QLatin1String("numFmts"))
                    section = n.toString();
                else if (n == QLatin1String("font") && section == QLatin1String("fonts"))
                    fontsBold << false;
                else if (n == QLatin1String("b") && section == QLatin1String("fonts") && !fontsBold.isEmpty())
                    fontsBold.last() = true;
                else if (n == QLatin1String("fill") && section == QLatin1String("fills"))
                    fills << QString();
                else if (n == QLatin1String("fgColor") && section == QLatin1String("fills") && !fills.isEmpty())
                    fills.last() = attr(x, "rgb").right(6).toUpper();
                else if (n == QLatin1String("numFmt"))
                    formats.insert(attr(x, "numFmtId").toInt(), attr(x, "formatCode"));
                else if (n == QLatin1String("xf") && section == QLatin1String("cellXfs")) {
                    Cell style;
                    style.bold = fontsBold.value(attr(x, "fontId").toInt());
                    style.fill = fills.value(attr(x, "fillId").toInt());
                    style.numberFormat = formats.value(attr(x, "numFmtId").toInt());
                    m_styles << style;
                }
            } else if (x.isEndElement()) {
                const auto n = x.name();
                if (n == QLatin1String("fonts") || n == QLatin1String("fills") || n == QLatin1String("cellXfs")
                    || n == QLatin1String("numFmts"))
                    section.clear();
            }
        }
    }

    static void position(const QString &ref, int *row, int *column)
    {
        int c = 0;
        int i = 0;
        while (i < ref.size() && ref.at(i).isLetter())
            c = c * 26 + (ref.at(i++).toUpper().unicode() - 'A' + 1);
        *column = c - 1;
        *row = ref.mid(i).toInt() - 1;
    }

    void readSheet(const QByteArray &xml, Sheet &sheet)
    {
        QXmlStreamReader x(xml);
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement() || x.name() != QLatin1String("c"))
                continue;
            int row = 0;
            int column = 0;
            position(attr(x, "r"), &row, &column);
            Cell cell = m_styles.value(attr(x, "s").toInt());
            const QString type = attr(x, "t");
            QString raw;
            bool hasValue = false;
            while (!(x.isEndElement() && x.name() == QLatin1String("c")) && !x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
                    raw += x.readElementText();
                    hasValue = true;
                }
            }
            if (hasValue) {
                if (type == QLatin1String("s"))
                    cell.value = m_strings.value(raw.toInt());
                else if (type == QLatin1String("inlineStr") || type == QLatin1String("str"))
                    cell.value = raw;
                else if (type == QLatin1String("b"))
                    cell.value = raw == QLatin1String("1");
                else
                    cell.value = raw.toDouble();
            }
            sheet.rows[row][column] = cell;
        }
    }

    QString m_file;
    bool m_valid = false;
    QString m_error;
    QStringList m_strings;
    QList<Cell> m_styles;
    QList<Sheet> m_sheets;
};
