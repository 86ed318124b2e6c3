// The file a send is about to replace, kept aside until the batch is saved: when the save fails, the
// file goes back as it was (or the new one goes, when there was none), so that a file in place always
// means a batch marked sent.
#pragma once

#include <string>

class ArquivoAnterior {
public:
    // caminho: the name's bytes; a link stands for the file it points to.
    explicit ArquivoAnterior(const std::string& caminho);
    // Puts the previous file back unless confirma() was called.
    ~ArquivoAnterior();
    ArquivoAnterior(const ArquivoAnterior&) = delete;
    ArquivoAnterior& operator=(const ArquivoAnterior&) = delete;

    // The batch is saved: the file in place stays, the copy kept aside goes.
    void confirma();

private:
    std::string real_;
    std::string copia_;  // empty: there was no previous file
    bool confirmado_ = false;
};
