#include "ConsoleDialogs.h"

#include <cstdio>

namespace host {

namespace {

const char* label(ui::MsgIcon icon) {
    switch (icon) {
        case ui::MsgIcon::Warning:
            return "Aviso";
        case ui::MsgIcon::Error:
            return "Erro";
        case ui::MsgIcon::Information:
            return "Informação";
        case ui::MsgIcon::Confirmation:
            return "Confirmação";
    }
    return "";
}

void print(const QString& line) {
    std::fputs(line.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

ConsoleDialogs::ConsoleDialogs(bool assumeYes)
    : assumeYes_(assumeYes), previous_(ui::Dialogs::install(this)) {}

ConsoleDialogs::~ConsoleDialogs() {
    ui::Dialogs::install(previous_);
}

ui::MsgResult ConsoleDialogs::message(const QString& texto, ui::MsgIcon icon, ui::MsgButtons buttons,
                                      const QString&) {
    // On a terminal a lone CR would overwrite the line.
    const QString text = ui::Dialogs::linhas(texto);
    if (buttons == ui::MsgButtons::Ok) {
        print(QStringLiteral("%1: %2").arg(QString::fromUtf8(label(icon)), text));
        return ui::MsgResult::Ok;
    }
    ui::MsgResult answer = assumeYes_ ? ui::MsgResult::Yes : ui::MsgResult::No;
    print(QStringLiteral("%1: %2 [%3]")
              .arg(QString::fromUtf8(label(icon)), text,
                   answer == ui::MsgResult::Yes ? QStringLiteral("Sim") : QStringLiteral("Não")));
    return answer;
}

bool ConsoleDialogs::input(const QString& caption, const QString& prompt, QString&) {
    print(QStringLiteral("Entrada: %1 [cancelada]").arg(prompt.isEmpty() ? caption : prompt));
    return false;
}

}  // namespace host
