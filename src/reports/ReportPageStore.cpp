#include "ReportPageStore.h"

#include "ReportPages.h"
#include "ReportScratch.h"

#include <algorithm>
#include <QDataStream>
#include <QFile>
#include <QGlyphRun>
#include <QIODevice>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTemporaryFile>
#include <QTextLayout>
#include <QTextOption>

namespace {

// What a page's record holds, one step after the other.
enum Op : quint8 {
    FillRects,   // brush, count, rectangles (already cut to the clip)
    StrokeRects, // pen, brush, clip, count, rectangles
    Lines,       // pen, clip, count, lines
    Path,        // pen, brush, clip, path
    Image,       // clip, target, image, source
    Glyphs,      // colour, font, origin, scale, count, glyphs, places (only text that shows)
};

constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

// A paint device that records what is painted on it into a page's record.
class Recorder;

class RecordingEngine final : public QPaintEngine
{
public:
    RecordingEngine(QDataStream &out, ReportPageStore &store)
        : QPaintEngine(QPaintEngine::AllFeatures), m_out(out), m_store(store)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled | DirtyTransform))
            m_clipKnown = false;
    }

    void drawRects(const QRectF *rects, int count) override
    {
        const QTransform &to = painter()->combinedTransform();
        const QRectF clip = clipRect();
        const QPen &pen = painter()->pen();
        const QBrush &brush = painter()->brush();
        if (pen.style() == Qt::NoPen) {
            if (brush.style() == Qt::NoBrush)
                return;
            // A filled rectangle is cut to the clip here.
            QList<QRectF> cut;
            for (int i = 0; i < count; ++i) {
                QRectF r = to.mapRect(rects[i]);
                if (!clip.isNull())
                    r &= clip;
                if (!r.isEmpty())
                    cut << r;
            }
            if (!cut.isEmpty())
                m_out << quint8(FillRects) << brush << cut;
            return;
        }
        QList<QRectF> all;
        for (int i = 0; i < count; ++i)
            all << to.mapRect(rects[i]);
        m_out << quint8(StrokeRects) << scaledPen(pen, to) << brush << clip << all;
    }

    void drawLines(const QLineF *lines, int count) override
    {
        const QTransform &to = painter()->combinedTransform();
        QList<QLineF> all;
        for (int i = 0; i < count; ++i)
            all << to.map(lines[i]);
        m_out << quint8(Lines) << scaledPen(painter()->pen(), to) << clipRect() << all;
    }

    void drawPath(const QPainterPath &path) override
    {
        const QTransform &to = painter()->combinedTransform();
        m_out << quint8(Path) << scaledPen(painter()->pen(), to) << painter()->brush() << clipRect() << to.map(path);
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode == PolylineMode) {
            const QBrush brush = painter()->brush();
            painter()->setBrush(Qt::NoBrush);
            drawPath(path);
            painter()->setBrush(brush);
            return;
        }
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        drawPath(path);
    }

    void drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &source) override
    {
        drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
    }

    void drawImage(const QRectF &target, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags) override
    {
        m_out << quint8(Image) << clipRect() << painter()->combinedTransform().mapRect(target) << image << source;
    }

    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        const QString text = item.text();
        if (text.trimmed().isEmpty())
            return;
        const QTransform &to = painter()->combinedTransform();
        const QPointF origin = to.map(at);
        const QRectF clip = clipRect();
        // A line is on the page when its middle is: a line the clip cuts
        // off (such as the one before a page's first, which the rich-text
        // engine draws again) is not recorded.
        if (!clip.isNull()) {
            const qreal middle = to.map(QPointF(at.x(), at.y() + (item.descent() - item.ascent()) / 2)).y();
            if (middle < clip.top() || middle >= clip.bottom() || origin.x() >= clip.right()
                || origin.x() + to.m11() * item.width() <= clip.left())
                return;
        }
        const QRgb colour = painter()->pen().color().rgba();
        for (const ReportPageStore::Run &run : m_store.shaped(text, item.font())) {
            // The glyphs and their places from the text's start, as they
            // are in memory: the record is read back by this program alone.
            const quint32 count = quint32(run.glyphs.size());
            m_out << quint8(Glyphs) << quint32(colour) << qint32(run.font) << origin << to.m11() << to.m22() << count;
            m_out.writeRawData(reinterpret_cast<const char *>(run.glyphs.constData()), int(count * sizeof(quint32)));
            m_out.writeRawData(reinterpret_cast<const char *>(run.positions.constData()),
                               int(count * sizeof(QPointF)));
        }
    }

private:
    // The clip in the page's units; a null rectangle when there is none.
    QRectF clipRect()
    {
        if (!m_clipKnown) {
            m_clip = painter()->hasClipping() ? painter()->combinedTransform().mapRect(painter()->clipBoundingRect())
                                              : QRectF();
            m_clipKnown = true;
        }
        return m_clip;
    }
    static QPen scaledPen(QPen pen, const QTransform &to)
    {
        if (!pen.isCosmetic())
            pen.setWidthF(pen.widthF() * to.m11());
        return pen;
    }

    QDataStream &m_out;
    ReportPageStore &m_store;
    QRectF m_clip;
    bool m_clipKnown = false;
};

class Recorder final : public QPaintDevice
{
public:
    Recorder(const QSizeF &size, QDataStream &out, ReportPageStore &store)
        : m_size(size.toSize()), m_engine(out, store)
    {
    }
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        const int dpi = int(ReportPages::kLayoutDpi);
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return qRound(m_size.width() * 25.4 / dpi);
        case PdmHeightMM: return qRound(m_size.height() * 25.4 / dpi);
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return dpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    mutable RecordingEngine m_engine;
};

// Runs `paint` with the clip a record's step was drawn under.
template <typename Paint>
void clipped(QPainter &painter, const QRectF &clip, Paint paint)
{
    if (clip.isNull()) {
        paint();
        return;
    }
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    paint();
    painter.restore();
}

} // namespace

ReportPageStore::ReportPageStore() = default;

ReportPageStore::~ReportPageStore() = default;

const ReportPageStore::Shaped &ReportPageStore::shaped(const QString &text, const QFont &font)
{
    const QString key = font.key() + QChar(0) + text;
    if (const Shaped *known = m_shaped.object(key))
        return *known;
    QTextLayout layout(text, font, ReportPages::layoutDevice());
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const qreal baseline = line.isValid() ? line.ascent() : 0;
    auto *made = new Shaped;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        auto known = std::find(m_fonts.cbegin(), m_fonts.cend(), raw);
        if (known == m_fonts.cend()) {
            m_fonts.push_back(raw);
            known = m_fonts.cend() - 1;
        }
        QList<QPointF> positions = run.positions();
        for (QPointF &p : positions)
            p.ry() -= baseline;
        made->push_back({int(known - m_fonts.cbegin()), run.glyphIndexes(), positions});
    }
    m_shaped.insert(key, made);
    return *m_shaped.object(key);
}

void ReportPageStore::record(const QSizeF &size, const std::function<void(QPainter &)> &paint)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        Recorder recorder(size, out, *this);
        QPainter painter(&recorder);
        paint(painter);
    }
    const QByteArray packed = qCompress(bytes, 1);
    Where where;
    where.size = int(packed.size());
    where.bytes = int(bytes.size());
    if (!m_inMemory && !m_file && !openFile())
        m_inMemory = true;
    if (!m_inMemory) {
        // Unbuffered: the write returns once the system has taken the page,
        // or says that it has not (a full disk), at this very page.
        if (m_file->seek(m_end) && m_file->write(packed) == packed.size()) {
            where.offset = m_end;
            m_end += packed.size();
            m_pages.push_back(where);
            return;
        }
        // This page and the rest stay in memory; the pages before are whole
        // in the file. What part of this one went in is given back.
        m_inMemory = true;
        m_file->resize(m_end);
    }
    where.memory = int(m_memory.size());
    // The packing was made in room for the page unpacked: only its bytes
    // are kept.
    m_memory.push_back(QByteArray(packed.constData(), packed.size()));
    m_pages.push_back(where);
}

bool ReportPageStore::openFile()
{
    const QString folder = ReportScratch::folder();
    if (folder.isEmpty())
        return false;
    auto file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/pages-XXXXXX"));
    // Opened through QFile, whose open() takes the mode.
    if (!static_cast<QFile *>(file.get())->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    m_file = std::move(file);
    return true;
}

bool ReportPageStore::read(const Where &where, QByteArray *bytes) const
{
    QByteArray packed;
    if (where.memory >= 0) {
        packed = m_memory.at(size_t(where.memory));
    } else {
        if (!m_file || !m_file->seek(where.offset))
            return false;
        packed = m_file->read(where.size);
        if (packed.size() != where.size)
            return false;
    }
    // zlib checks what it unpacks; the size says the record is whole.
    *bytes = qUncompress(packed);
    return bytes->size() == where.bytes;
}

bool ReportPageStore::readable(int page) const
{
    QByteArray bytes;
    return page >= 0 && page < count() && read(m_pages[size_t(page)], &bytes);
}

bool ReportPageStore::replay(QPainter &painter, int page) const
{
    QByteArray bytes;
    if (page < 0 || page >= count() || !read(m_pages[size_t(page)], &bytes))
        return false;
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    painter.save();
    while (!in.atEnd() && in.status() == QDataStream::Ok) {
        quint8 op = 0;
        in >> op;
        QPen pen;
        QBrush brush;
        QRectF clip;
        switch (Op(op)) {
        case FillRects: {
            QList<QRectF> rects;
            in >> brush >> rects;
            for (const QRectF &r : rects)
                painter.fillRect(r, brush);
            break;
        }
        case StrokeRects: {
            QList<QRectF> rects;
            in >> pen >> brush >> clip >> rects;
            clipped(painter, clip, [&] {
                painter.setPen(pen);
                painter.setBrush(brush);
                painter.drawRects(rects.constData(), int(rects.size()));
            });
            break;
        }
        case Lines: {
            QList<QLineF> lines;
            in >> pen >> clip >> lines;
            clipped(painter, clip, [&] {
                painter.setPen(pen);
                painter.drawLines(lines.constData(), int(lines.size()));
            });
            break;
        }
        case Path: {
            QPainterPath path;
            in >> pen >> brush >> clip >> path;
            clipped(painter, clip, [&] {
                painter.setPen(pen);
                painter.setBrush(brush);
                painter.drawPath(path);
            });
            break;
        }
        case Image: {
            QRectF target, source;
            QImage image;
            in >> clip >> target >> image >> source;
            clipped(painter, clip, [&] { painter.drawImage(target, image, source); });
            break;
        }
        case Glyphs: {
            quint32 colour = 0;
            qint32 font = 0;
            QPointF origin;
            qreal scaleX = 1, scaleY = 1;
            quint32 count = 0;
            in >> colour >> font >> origin >> scaleX >> scaleY >> count;
            if (font < 0 || font >= qint32(m_fonts.size()) || count > quint32(bytes.size())) {
                in.setStatus(QDataStream::ReadCorruptData);
                break;
            }
            QList<quint32> glyphs(count);
            QList<QPointF> positions(count);
            if (in.readRawData(reinterpret_cast<char *>(glyphs.data()), int(count * sizeof(quint32)))
                    != int(count * sizeof(quint32))
                || in.readRawData(reinterpret_cast<char *>(positions.data()), int(count * sizeof(QPointF)))
                       != int(count * sizeof(QPointF))) {
                in.setStatus(QDataStream::ReadPastEnd);
                break;
            }
            for (QPointF &p : positions)
                p = origin + QPointF(p.x() * scaleX, p.y() * scaleY);
            QGlyphRun run;
            run.setRawFont(m_fonts[size_t(font)]);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            painter.setPen(QColor::fromRgba(colour));
            // Text was recorded only where it shows.
            painter.drawGlyphRun(QPointF(0, 0), run);
            break;
        }
        default:
            in.setStatus(QDataStream::ReadCorruptData);
            break;
        }
    }
    painter.restore();
    return in.status() == QDataStream::Ok;
}

void ReportPageStore::clear()
{
    m_shaped.clear();
    m_pages.clear();
    m_memory.clear();
    m_end = 0;
    m_inMemory = false;
    if (m_file && !m_file->resize(0))
        m_file.reset(); // a new file is tried for the next page
}
