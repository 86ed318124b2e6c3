// The grid suite's own texts (group-by hint, empty grid, filter and sort captions) in the user's
// language, read from an INI file with one section per language, in the file's order.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace ui {

// Keys of the texts the grid layer asks for.
namespace gridtext {
inline constexpr const char* kGroupByBox = "GroupByBox";
inline constexpr const char* kNoData = "NoDataToDisplay";
inline constexpr const char* kFilterAll = "FilterAll";
inline constexpr const char* kFilterCustom = "FilterCustom";
inline constexpr const char* kFilterBlanks = "FilterBlanks";
inline constexpr const char* kFilterNonBlanks = "FilterNonBlanks";
inline constexpr const char* kFilterClear = "FilterClear";
inline constexpr const char* kSortAscending = "SortAscending";
inline constexpr const char* kSortDescending = "SortDescending";
}  // namespace gridtext

class GridLocalizer {
public:
    GridLocalizer() = default;
    ~GridLocalizer();  // stops being the active localizer
    GridLocalizer(const GridLocalizer&) = delete;
    GridLocalizer& operator=(const GridLocalizer&) = delete;

    // Replaces the languages by the file's; false (and nothing loaded) when it cannot be read.
    bool loadFromFile(const QString& path);
    // Same, from the file's text.
    void loadFromText(const QString& text);

    QStringList languages() const;
    int languageCount() const { return static_cast<int>(sections_.size()); }
    // 0-based, limited to the languages present (-1 when none).
    int languageIndex() const { return index_; }
    void setLanguageIndex(int index);

    // The active localizer is the one the grid layer reads.
    bool active() const;
    void setActive(bool on);

    // The selected language's text for key; fallback when the key is absent or nothing is selected.
    QString text(const QString& key, const QString& fallback) const;

private:
    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> texts;
    };
    std::vector<Section> sections_;
    int index_ = -1;
};

// The active localizer's text for key, or fallback.
QString gridText(const char* key, const QString& fallback);

}  // namespace ui
