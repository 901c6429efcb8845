#pragma once

#include <QLabel>

// A label whose caption drives the window's logic (a hidden carrier of a
// loaded value): it tells of every change of its caption, whoever makes it,
// and of nothing else.
class CaptionLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CaptionLabel(QWidget *parent = nullptr);

    // Sets the caption; captionChanged follows when it differs from the held
    // one. Set it through this class (QLabel::setText is not virtual).
    void setText(const QString &text);

signals:
    void captionChanged(const QString &caption);
};
