#include "ui/SaveDialog.h"

#include <QFileDialog>

namespace ui {

bool SaveDialog::execute(QWidget* parent) {
    QFileDialog dialog(parent, title_, fileName_, filter_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultExt_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().first();
    return true;
}

}  // namespace ui
