// Every message box and input box of the system goes through here, so tests can script the
// answers and check the exact texts.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>

class QWidget;

namespace ui {

enum class MsgIcon { Warning, Error, Information, Confirmation };
// YesNoDefaultNo: for a question whose Yes does harm when given by a reflex, Enter answers No.
enum class MsgButtons { Ok, YesNo, YesNoCancel, YesNoDefaultNo };
enum class MsgResult { Ok, Yes, No, Cancel };

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The active implementation: real boxes unless a test installed its own.
    static Dialogs& instance();
    // Installs d (not owned) and returns the previous one; nullptr restores the real boxes.
    static Dialogs* install(Dialogs* d);
    // The text with every line end as "\n": the system's texts may end a line with a CR alone.
    static QString linhas(const QString& text);

    // A small box telling that something is still running, with "Cancelar"; it stays while the object
    // lives. cancelada() lets the box's events through and tells whether the user pressed Cancelar.
    class Espera {
    public:
        virtual ~Espera() = default;
        virtual bool cancelada() = 0;
    };
    // The real box when there is a window to show it in; one that is never cancelled otherwise.
    virtual std::unique_ptr<Espera> espera(const QString& text);

    virtual MsgResult message(const QString& text, MsgIcon icon, MsgButtons buttons = MsgButtons::Ok,
                              const QString& caption = {}) = 0;
    // Returns false when the user cancelled; value holds the default on entry.
    virtual bool input(const QString& caption, const QString& prompt, QString& value) = 0;

    // Shorthands with the system's usual buttons.
    void error(const QString& text) { message(text, MsgIcon::Error); }
    void warning(const QString& text) { message(text, MsgIcon::Warning); }
    void information(const QString& text) { message(text, MsgIcon::Information); }
    bool confirm(const QString& text) {
        return message(text, MsgIcon::Confirmation, MsgButtons::YesNo) == MsgResult::Yes;
    }
};

// Real modal boxes (QMessageBox, QInputDialog); their titles and buttons in the active language.
class WidgetDialogs : public Dialogs {
public:
    MsgResult message(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& caption) override;
    bool input(const QString& caption, const QString& prompt, QString& value) override;
};

// For tests: answers only the messages it was told to expect, in order; anything else fails
// (throws), and unmet expectations are reported when it goes.
class ScriptedDialogs : public Dialogs {
public:
    ScriptedDialogs();            // installs itself
    ~ScriptedDialogs() override;  // restores the previous implementation; reports what was not shown

    // The test process's failure: told of every message nobody expected before the throw (which an
    // event guard may swallow), and of the expectations a script still held when it went.
    static void setUnexpectedHandler(std::function<void(const QString& what)> handler);

    ScriptedDialogs& expect(const QString& text, MsgIcon icon, MsgResult answer = MsgResult::Ok);
    // A message whose text begins so (the rest is a time, a number of the moment).
    ScriptedDialogs& expectStart(const QString& start, MsgIcon icon, MsgResult answer = MsgResult::Ok);
    // An input box with exactly this title and prompt.
    ScriptedDialogs& expectInput(const QString& caption, const QString& prompt, const QString& answer,
                                 bool accepted = true);
    // The next wait box with this text is cancelled (cancelar) or left to end by itself. A wait box
    // nobody expected is no failure (how long a statement takes depends on the machine): it goes on.
    ScriptedDialogs& expectEspera(const QString& text, bool cancelar);

    MsgResult message(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& caption) override;
    bool input(const QString& caption, const QString& prompt, QString& value) override;
    std::unique_ptr<Espera> espera(const QString& text) override;

    // Expectations not met yet (a test asserts this is empty at its end).
    QString pending() const;
    // Every message shown, in order ("icon: text"), and the buttons each offered.
    const QStringList& shown() const { return shown_; }
    const QList<MsgButtons>& shownButtons() const { return shownButtons_; }

private:
    struct Expected {
        bool isInput;
        bool isEspera;
        QString caption;  // of an input box
        QString text;
        MsgIcon icon;
        MsgResult answer;
        QString inputAnswer;
        bool accepted;
        bool inicio;  // text is the message's beginning
    };
    std::deque<Expected> expected_;
    QStringList shown_;
    QList<MsgButtons> shownButtons_;
    Dialogs* previous_;
};

// Raised by ScriptedDialogs for a message nobody expected.
class UnexpectedDialog : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ui
