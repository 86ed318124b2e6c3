#include "ui/SaveDialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace ui {

namespace {

// Qt's file list writes sizes and dates in the system's locale, whatever the application's; this
// writes them in the default one.
class ArquivosNoIdioma : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        enum { kTamanho = 1, kModificado = 3 };
        auto* arquivos = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !arquivos ||
            (index.column() != kTamanho && index.column() != kModificado))
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = arquivos->fileInfo(mapToSource(index));
        if (index.column() == kTamanho)
            return info.isFile() ? QLocale().formattedDataSize(info.size())
                                 : QIdentityProxyModel::data(index, role);
        const QDateTime quando = info.lastModified();
        return quando.isValid() ? QLocale().toString(quando, QLocale::ShortFormat) : QString();
    }
};

}  // namespace

void FormataDialogoArquivo(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new ArquivosNoIdioma(&dialog));
}

bool SaveDialog::execute(QWidget* parent) {
    QFileDialog dialog(parent, title_, fileName_, filter_);
    FormataDialogoArquivo(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultExt_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().first();
    return true;
}

QString AbreArquivo(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
    QFileDialog dialog(parent, title, folder, filter);
    FormataDialogoArquivo(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

}  // namespace ui
