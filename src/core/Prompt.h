#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// The one way the program shows a message box or runs one of its own modal
// windows. Tests switch it into scripted mode: nothing is shown, each message
// is recorded and answered from a queue, and each modal window is handed to a
// queued handler instead of blocking.
class Prompt
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    struct Shown {
        QString text;
        QString title;
        Icon icon = Icon::None;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
    };

    static QMessageBox::StandardButton show(const QString &text, const QString &title = QString(),
                                            Icon icon = Icon::None,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QWidget *parent = nullptr);
    // An OK-only message.
    static void info(const QString &text, const QString &title = QString(), Icon icon = Icon::None);
    // Yes/No question; true on Yes.
    static bool yesNo(const QString &text, const QString &title = QString(), Icon icon = Icon::Question);

    // Runs a modal window of ours (exec()); scripted mode hands it to the
    // next queued handler, whose return value stands for exec()'s result.
    static int execModal(QDialog *dialog);

    // --- scripted mode, for tests ---
    static void beginScript();
    static void endScript();
    static bool isScripted();
    static void pushAnswer(QMessageBox::StandardButton answer);
    static void pushModalHandler(std::function<int(QDialog *)> handler);
    // Runs `look` on every message as it is shown, while the program waits
    // for its answer (what the windows show behind it, say); empty: none.
    static void whileShown(std::function<void(const Shown &)> look);
    static QList<Shown> shown();
    static QList<Shown> takeShown();
    static QStringList shownTexts();
    static int pendingAnswers();
};
