#include "ui/LangDispatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTranslator>
#include <QWidget>

#include "ui/LibraryApplication.h"

namespace ui {

namespace {

// Translation file of each language after the source one (index = language - 2).
const char* const kFiles[] = {":/i18n/velta_es.qm", ":/i18n/velta_en.qm"};

}  // namespace

LangDispatcher::LangDispatcher(QObject* parent)
    : QObject(parent),
      names_{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")} {
    setObjectName(QStringLiteral("siLangDispatcher_Main"));
}

LangDispatcher::~LangDispatcher() {
    if (translator_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(translator_.get());
}

void LangDispatcher::setActiveLanguage(int language) {
    if (language < 1 || language > langCount())
        language = 1;
    const bool changed = language != active_;
    active_ = language;
    if (LibraryApplication* app = LibraryApplication::instance())
        app->setLanguage(language);

    if (translator_) {
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    if (language > 1) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QString::fromLatin1(kFiles[language - 2])))
            translator_ = std::move(translator);
        else
            qWarning("velta_fin: translation of language %d not found", language);
    }
    if (translator_ && QCoreApplication::instance())
        QCoreApplication::installTranslator(translator_.get());
    // QApplication posts the change to the windows; deliver it now, so captions are right when
    // this returns.
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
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
