// The save-file dialog component of a form: filter, default extension and file name kept between uses.
// File dialogs are Qt's own, so that they speak the active language like the rest of the system.
#pragma once

#include <QString>

class QFileDialog;
class QWidget;

namespace ui {

class SaveDialog {
public:
    const QString& filter() const { return filter_; }
    void setFilter(const QString& f) { filter_ = f; }  // "Remessa (*.REM);;Todos (*)"
    const QString& defaultExt() const { return defaultExt_; }
    void setDefaultExt(const QString& e) { defaultExt_ = e; }  // added when the name has none
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& n) { fileName_ = n; }
    const QString& title() const { return title_; }
    void setTitle(const QString& t) { title_ = t; }

    // Shows the dialog; true with fileName() set when the user chose a file.
    bool execute(QWidget* parent = nullptr);

private:
    QString filter_, defaultExt_, fileName_, title_;
};

// Makes the dialog Qt's own (the desktop's follows the desktop's language) and shows its file
// sizes and dates in the default locale, which the active language sets.
void FormataDialogoArquivo(QFileDialog& dialog);

// The open-file dialog; the chosen file, or an empty text when the user cancelled.
QString AbreArquivo(QWidget* parent, const QString& title, const QString& folder, const QString& filter);

}  // namespace ui
