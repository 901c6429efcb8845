#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>

// The progress line of a long run: every step is handed in, but the line is
// shown only at a pace a person can read (the first step of a text, then at
// most once per interval), and flush() shows the last step when it was not
// shown, so the line always ends on the exact count.
class ProgressPacer
{
public:
    using Show = std::function<void(const QString &text)>;

    explicit ProgressPacer(Show show = {}, int intervalMs = 100) : m_show(std::move(show)), m_interval(intervalMs) {}

    void step(const QString &prefix, qint64 count);
    // A step whose line is a text of its own (no counter).
    void stepText(const QString &text);
    void flush();
    // The text of the last step, shown or not.
    QString lastText() const { return m_count < 0 ? m_prefix : m_prefix + QString::number(m_count); }

private:
    void showNow();

    Show m_show;
    int m_interval;
    QElapsedTimer m_clock;
    QString m_prefix;
    qint64 m_count = 0;
    bool m_pending = false;
};
