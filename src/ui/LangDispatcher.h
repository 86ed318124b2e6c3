// The translation dispatcher and the translation component forms carry. Portuguese is the source
// language; the others are Qt Linguist translations embedded as :/i18n/velta_<code>.qm.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class QTranslator;
class QWidget;

namespace ui {

class LangDispatcher : public QObject {
    Q_OBJECT
public:
    // Languages 1 "Portuguese", 2 "Spanish", 3 "English"; the active one is 1.
    explicit LangDispatcher(QObject* parent = nullptr);
    ~LangDispatcher() override;  // removes its translator

    const QStringList& langNames() const { return names_; }
    int langCount() const { return static_cast<int>(names_.size()); }
    int activeLanguage() const { return active_; }

    // A number outside 1..langCount() selects 1. Installs the language's translator on the running
    // application (Portuguese needs none), so every form receives QEvent::LanguageChange at once,
    // and records the language in the library application object.
    void setActiveLanguage(int language);

signals:
    void activeLanguageChanged(int language);

private:
    QStringList names_;
    int active_ = 1;
    std::unique_ptr<QTranslator> translator_;
};

// A form's translation component: runs retranslate now and whenever the form receives
// QEvent::LanguageChange. A child of the form.
class LangLink : public QObject {
    Q_OBJECT
public:
    LangLink(QWidget* form, std::function<void()> retranslate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> retranslate_;
};

}  // namespace ui
