// Message boxes for command-line runs: the text goes to stderr and nothing waits for a user.
#pragma once

#include "ui/Dialogs.h"

namespace host {

class ConsoleDialogs : public ui::Dialogs {
public:
    // assumeYes: how confirmations are answered (No unless the user passed --yes).
    explicit ConsoleDialogs(bool assumeYes);
    ~ConsoleDialogs() override;  // restores the previous implementation

    ui::MsgResult message(const QString& text, ui::MsgIcon icon, ui::MsgButtons buttons,
                          const QString& caption) override;
    // Input boxes are cancelled: a script has nobody to type the answer.
    bool input(const QString& caption, const QString& prompt, QString& value) override;

private:
    bool assumeYes_;
    ui::Dialogs* previous_;
};

}  // namespace host
