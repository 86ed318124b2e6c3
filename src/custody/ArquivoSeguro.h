// A bank file written beside its target and moved over it only when complete, so that a failed
// write leaves the previous file as it was. Failures raise std::runtime_error naming the target.
#pragma once

#include <QFile>
#include <QString>
#include <string_view>

namespace custody {

class ArquivoSeguro {
public:
    // Creates the temporary file in the target's folder; a target that is a symbolic link is written
    // through, in the folder of the file it points to.
    explicit ArquivoSeguro(const QString& destino);
    // Removes the temporary file unless conclui() moved it.
    ~ArquivoSeguro();
    ArquivoSeguro(const ArquivoSeguro&) = delete;
    ArquivoSeguro& operator=(const ArquivoSeguro&) = delete;

    void grava(std::string_view bytes);
    // Closes the temporary file and renames it over the target.
    void conclui();

    QString temporario() const { return temporario_.fileName(); }

private:
    [[noreturn]] void falha(const QString& texto, const QString& causa) const;

    QString destino_;
    QString real_;  // the file replaced: the target, or the file its link points to
    QFile temporario_;
    bool concluido_ = false;
};

}  // namespace custody
