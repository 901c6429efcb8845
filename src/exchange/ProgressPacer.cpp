#include "ProgressPacer.h"

void ProgressPacer::step(const QString &prefix, qint64 count)
{
    const bool newText = prefix != m_prefix;
    m_prefix = prefix;
    m_count = count;
    m_pending = true;
    if (newText || !m_clock.isValid() || m_clock.elapsed() >= m_interval)
        showNow();
}

void ProgressPacer::stepText(const QString &text)
{
    const bool first = !m_clock.isValid();
    m_prefix = text;
    m_count = -1;
    m_pending = true;
    if (first || m_clock.elapsed() >= m_interval)
        showNow();
}

void ProgressPacer::flush()
{
    if (m_pending)
        showNow();
}

void ProgressPacer::showNow()
{
    m_pending = false;
    m_clock.start();
    if (m_show)
        m_show(lastText());
}
