// The save-file dialog component of a form: filter, default extension and file name kept between uses.
#pragma once

#include <QString>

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

}  // namespace ui
