#include "ui/GridLocalizer.h"

#include <QFile>
#include <algorithm>

namespace ui {

namespace {

const GridLocalizer* g_active = nullptr;

}  // namespace

GridLocalizer::~GridLocalizer() {
    if (g_active == this)
        g_active = nullptr;
}

bool GridLocalizer::loadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    loadFromText(QString::fromUtf8(file.readAll()));
    return true;
}

void GridLocalizer::loadFromText(const QString& text) {
    sections_.clear();
    index_ = -1;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections_.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || sections_.empty())
            continue;
        const QString key = line.left(eq).trimmed();
        auto& texts = sections_.back().texts;
        // The first line of a key wins, as in every name=value list of the library.
        if (std::none_of(texts.begin(), texts.end(), [&](const auto& t) { return t.first == key; }))
            texts.emplace_back(key, line.mid(eq + 1).trimmed());
    }
    setLanguageIndex(0);
}

QStringList GridLocalizer::languages() const {
    QStringList out;
    for (const Section& s : sections_)
        out << s.name;
    return out;
}

void GridLocalizer::setLanguageIndex(int index) {
    index_ = sections_.empty() ? -1 : std::clamp(index, 0, languageCount() - 1);
}

bool GridLocalizer::active() const {
    return g_active == this;
}

void GridLocalizer::setActive(bool on) {
    if (on)
        g_active = this;
    else if (g_active == this)
        g_active = nullptr;
}

QString GridLocalizer::text(const QString& key, const QString& fallback) const {
    if (index_ < 0)
        return fallback;
    for (const auto& [k, v] : sections_[static_cast<std::size_t>(index_)].texts)
        if (k == key)
            return v;
    return fallback;
}

QString gridText(const char* key, const QString& fallback) {
    return g_active ? g_active->text(QString::fromLatin1(key), fallback) : fallback;
}

}  // namespace ui
