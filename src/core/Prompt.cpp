#include "Prompt.h"

#include "Db.h"
#include "Global.h"

#include <QQueue>

namespace {
struct ScriptState {
    bool active = false;
    QQueue<Prompt::Button> answers;
    QQueue<std::function<int(QDialog *)>> modalHandlers;
    QList<Prompt::Shown> shown;
    std::function<void(const Prompt::Shown &)> look;
};

ScriptState &state()
{
    static ScriptState s;
    return s;
}

Prompt::Presenter &presenter()
{
    static Prompt::Presenter p;
    return p;
}

Prompt::ModalRunner &modalRunner()
{
    static Prompt::ModalRunner r;
    return r;
}

// What an unscripted prompt answers in scripted mode: the cautious choice.
Prompt::Button cautiousAnswer(Prompt::Buttons buttons)
{
    for (auto b : {Prompt::Ok, Prompt::No, Prompt::Cancel})
        if (buttons.testFlag(b))
            return b;
    return Prompt::NoButton;
}

// The dialog's result for "closed without accepting".
constexpr int kRejected = 0;

Prompt::Button showBox(const QString &text, const QString &caption, Prompt::Icon icon, Prompt::Buttons buttons)
{
    // No file is held for reading while the user is asked.
    Db::ReadTogether::endAll();
    auto &s = state();
    Prompt::Shown entry{text, caption, icon, buttons, Prompt::NoButton};
    if (s.active) {
        if (!s.answers.isEmpty()) {
            entry.answer = s.answers.dequeue();
        } else {
            entry.answer = cautiousAnswer(buttons);
            if (buttons != Prompt::Ok)
                qWarning("Unscripted prompt answered by default: %s", qPrintable(text));
        }
        s.shown.append(entry);
        if (s.look)
            s.look(entry);
        return entry.answer;
    }
    if (!presenter()) {
        // No window side to show it (a program without windows): the
        // message goes to the log and gets the cautious answer.
        qWarning("%s: %s", qPrintable(caption), qPrintable(text));
        return cautiousAnswer(buttons);
    }
    return presenter()(entry);
}

} // namespace

Prompt::Button Prompt::show(const QString &text, const QString &title, Icon icon, Buttons buttons)
{
    return showBox(text, title.isEmpty() ? Global::AppTitle() : title, icon, buttons);
}

void Prompt::showUntitled(const QString &text)
{
    showBox(text, QString(), Icon::None, Ok);
}

void Prompt::info(const QString &text, const QString &title, Icon icon)
{
    show(text, title, icon, Ok);
}

bool Prompt::yesNo(const QString &text, const QString &title, Icon icon)
{
    return show(text, title, icon, Yes | No) == Yes;
}

int Prompt::execModal(QDialog *dialog)
{
    Db::ReadTogether::endAll();
    auto &s = state();
    if (s.active) {
        if (s.modalHandlers.isEmpty()) {
            qWarning("Unscripted modal window rejected");
            return kRejected;
        }
        auto handler = s.modalHandlers.dequeue();
        return handler(dialog);
    }
    if (!modalRunner()) {
        qWarning("No window side to run a modal window: rejected");
        return kRejected;
    }
    return modalRunner()(dialog);
}

void Prompt::setPresenter(Presenter p) { presenter() = std::move(p); }

void Prompt::setModalRunner(ModalRunner r) { modalRunner() = std::move(r); }

void Prompt::beginScript()
{
    auto &s = state();
    s = ScriptState{};
    s.active = true;
}

void Prompt::endScript()
{
    state() = ScriptState{};
}

bool Prompt::isScripted() { return state().active; }

void Prompt::pushAnswer(Button answer) { state().answers.enqueue(answer); }

void Prompt::pushModalHandler(std::function<int(QDialog *)> handler)
{
    state().modalHandlers.enqueue(std::move(handler));
}

void Prompt::whileShown(std::function<void(const Shown &)> look) { state().look = std::move(look); }

QList<Prompt::Shown> Prompt::shown() { return state().shown; }

QList<Prompt::Shown> Prompt::takeShown()
{
    QList<Shown> out;
    out.swap(state().shown);
    return out;
}

QStringList Prompt::shownTexts()
{
    QStringList out;
    for (const auto &e : state().shown)
        out << e.text;
    return out;
}

int Prompt::pendingAnswers() { return state().answers.size(); }
