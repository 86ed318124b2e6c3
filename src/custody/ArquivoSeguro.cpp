#include "custody/ArquivoSeguro.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace custody {

namespace {

std::filesystem::path caminho(const QString& nome) {
#ifdef _WIN32
    return std::filesystem::path(nome.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(nome).toStdString());
#endif
}

// A link is written through: the file it points to is replaced, in that file's folder, and the link
// stays a link.
QString alvoReal(const QString& destino) {
    const QFileInfo info(destino);
    if (!info.isSymLink())
        return destino;
    const QString canonico = info.canonicalFilePath();
    return canonico.isEmpty() ? info.symLinkTarget() : canonico;  // a dangling link: its target
}

}  // namespace

ArquivoSeguro::ArquivoSeguro(const QString& destino) : destino_(destino), real_(alvoReal(destino)) {
    const QFileInfo alvo(real_);
    const QString pasta = alvo.absolutePath();
    // A name of our own in the same folder (so the final rename stays on one file system); created
    // exclusively, never over someone else's file.
    for (int tentativa = 0; tentativa < 16; ++tentativa) {
        const QString nome = QStringLiteral(".%1.%2.tmp")
                                 .arg(alvo.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 0, 36);
        temporario_.setFileName(QDir(pasta).filePath(nome));
        if (temporario_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return;
        if (!temporario_.exists())
            break;
    }
    // The target itself may be writable: the folder is what refuses, and the user must hear so.
    if (QFileInfo(pasta).isDir())
        falha(QStringLiteral("Não foi possível criar o arquivo temporário na pasta \"%1\" para gravar")
                  .arg(QDir::toNativeSeparators(pasta)),
              temporario_.errorString());
    falha(QStringLiteral("Não foi possível criar o arquivo"), temporario_.errorString());
}

ArquivoSeguro::~ArquivoSeguro() {
    if (concluido_)
        return;
    temporario_.close();
    temporario_.remove();
}

void ArquivoSeguro::grava(std::string_view bytes) {
    while (!bytes.empty()) {
        const qint64 n = temporario_.write(bytes.data(), static_cast<qint64>(bytes.size()));
        if (n <= 0)
            falha(QStringLiteral("Erro ao gravar o arquivo"), temporario_.errorString());
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void ArquivoSeguro::conclui() {
    temporario_.close();
    if (temporario_.error() != QFileDevice::NoError)
        falha(QStringLiteral("Erro ao gravar o arquivo"), temporario_.errorString());
    std::error_code erro;
    std::filesystem::rename(caminho(temporario_.fileName()), caminho(real_), erro);
    if (erro)
        falha(QStringLiteral("Não foi possível substituir o arquivo"),
              QString::fromLocal8Bit(erro.message()));
    concluido_ = true;
}

void ArquivoSeguro::falha(const QString& texto, const QString& causa) const {
    throw std::runtime_error(
        QStringLiteral("%1 \"%2\": %3").arg(texto, QDir::toNativeSeparators(destino_), causa).toStdString());
}

}  // namespace custody
