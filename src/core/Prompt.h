#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

// The one way the program shows a message box or runs one of its own modal
// windows. The window side (PromptBox) installs what really shows them; a
// record class may ask a question without knowing any widget. Tests switch
// it into scripted mode: nothing is shown, each message is recorded and
// answered from a queue, and each modal window is handed to a queued handler
// instead of blocking.
class Prompt
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    // The buttons of a message box; the values are those of the desktop's
    // standard buttons.
    enum Button {
        NoButton = 0x00000000,
        Ok = 0x00000400,
        Yes = 0x00004000,
        No = 0x00010000,
        Cancel = 0x00400000,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    struct Shown {
        QString text;
        QString title;
        Icon icon = Icon::None;
        Buttons buttons;
        Button answer = NoButton;
    };

    static Button show(const QString &text, const QString &title = QString(), Icon icon = Icon::None,
                       Buttons buttons = Ok);
    // An OK-only message.
    static void info(const QString &text, const QString &title = QString(), Icon icon = Icon::None);
    // An OK-only message without an icon in a box with an empty title (the
    // other messages show the program's title when given none).
    static void showUntitled(const QString &text);
    // Yes/No question; true on Yes.
    static bool yesNo(const QString &text, const QString &title = QString(), Icon icon = Icon::Question);

    // Runs a modal window of ours (exec()); scripted mode hands it to the
    // next queued handler, whose return value stands for exec()'s result.
    static int execModal(QDialog *dialog);

    // --- what shows a message and runs a modal window outside scripted mode ---
    // The message box gets the text, title, icon and buttons of `message` and
    // returns the button chosen.
    using Presenter = std::function<Button(const Shown &message)>;
    using ModalRunner = std::function<int(QDialog *)>;
    static void setPresenter(Presenter presenter);
    static void setModalRunner(ModalRunner runner);

    // --- scripted mode, for tests ---
    static void beginScript();
    static void endScript();
    static bool isScripted();
    static void pushAnswer(Button answer);
    static void pushModalHandler(std::function<int(QDialog *)> handler);
    // Runs `look` on every message as it is shown, while the program waits
    // for its answer (what the windows show behind it, say); empty: none.
    static void whileShown(std::function<void(const Shown &)> look);
    static QList<Shown> shown();
    static QList<Shown> takeShown();
    static QStringList shownTexts();
    static int pendingAnswers();
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Prompt::Buttons)
