#include "ui/LangDispatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

#include "ui/LibraryApplication.h"

namespace ui {

namespace {

int known(int language) {
    return language >= 1 && language <= 3 ? language : 1;
}

}  // namespace

QLocale localeOf(int language) {
    switch (known(language)) {
        case 2:
            return QLocale(QLocale::Spanish, QLocale::Spain);
        case 3:
            return QLocale(QLocale::English, QLocale::UnitedStates);
        default:
            return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

ProcessLanguage::ProcessLanguage() = default;

ProcessLanguage::~ProcessLanguage() {
    remove();
}

void ProcessLanguage::remove() {
    // A translator outlived by its application is simply dropped.
    if (QCoreApplication::instance()) {
        for (QTranslator* t : {captions_.get(), platform_.get()})
            if (t)
                QCoreApplication::removeTranslator(t);
    }
    captions_.reset();
    platform_.reset();
}

void ProcessLanguage::apply(int language) {
    language = known(language);
    remove();
    language_ = language;
    const QLocale locale = localeOf(language);
    QLocale::setDefault(locale);

    // Qt's texts are English at the source: Portuguese needs its translation as much as Spanish.
    // Without Qt's translations package its texts stay English.
    auto platform = std::make_unique<QTranslator>();
    if (platform->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        platform_ = std::move(platform);
    if (language > 1) {
        auto captions = std::make_unique<QTranslator>();
        const QString file =
            language == 2 ? QStringLiteral(":/i18n/velta_es.qm") : QStringLiteral(":/i18n/velta_en.qm");
        if (captions->load(file))
            captions_ = std::move(captions);
        else
            qWarning("velta: translation of language %d not found", language);
    }
    if (!QCoreApplication::instance())
        return;
    // The system's captions are searched first: they may word a platform text their own way.
    for (QTranslator* t : {platform_.get(), captions_.get()})
        if (t)
            QCoreApplication::installTranslator(t);
    // The application hands the change to its windows as it receives it; deliver it now, so the
    // captions are right when this returns (also with no translator to install or remove).
    if (!platform_ && !captions_)
        QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::LanguageChange));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

LangDispatcher::LangDispatcher(QObject* parent)
    : QObject(parent),
      names_{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")} {
    setObjectName(QStringLiteral("siLangDispatcher_Main"));
}

LangDispatcher::~LangDispatcher() = default;

void LangDispatcher::setActiveLanguage(int language) {
    if (language < 1 || language > langCount())
        language = 1;
    const bool changed = language != active_;
    active_ = language;
    if (LibraryApplication* app = LibraryApplication::instance())
        app->setLanguage(language);
    process_.apply(language);
    if (changed)
        emit activeLanguageChanged(language);
}

LangLink::LangLink(QWidget* form, std::function<void()> retranslate)
    : QObject(form), retranslate_(std::move(retranslate)) {
    setObjectName(QStringLiteral("siLang"));
    form->installEventFilter(this);
    if (retranslate_)
        retranslate_();
}

bool LangLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::LanguageChange && retranslate_)
        retranslate_();
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
