// The grid texts file: one section per language in file order; the selected one answers.
#include <gtest/gtest.h>

#include "ui/GridLocalizer.h"

namespace {

using ui::GridLocalizer;

// One text with the irregularities the parser has to accept: a byte order mark before the first
// comment, both line endings, a key outside a section, spaces around key and text, a repeated key
// and a line without an equals sign.
const char* const kFile =
    "\xEF\xBB\xBF; grid texts\n"
    "Orphan=before any section\n"
    "[English]\r\n"
    "GroupByBox=Drag a column header here to group by that column\r\n"
    "NoDataToDisplay=<No data to display>\n"
    "\n"
    "[Portuguese]\n"
    "# the one selected at start-up\n"
    "  GroupByBox =  Arraste o cabeçalho de uma coluna aqui para agrupar por ela  \n"
    "GroupByBox=second line of the key is ignored\n"
    "FilterAll=(Todos)\n"
    "not a text line\n"
    "[Spanish]\n"
    "GroupByBox=Arrastre un encabezado de columna aquí\n";

TEST(GridLocalizer, ReadsSectionsInFileOrder) {
    GridLocalizer l;
    l.loadFromText(QString::fromUtf8(kFile));
    EXPECT_EQ(l.languages(), (QStringList{"English", "Portuguese", "Spanish"}));
    struct Case {
        int index;
        // The index expected after the request is limited to 0..2: 9 gives 2 and -1 gives 0.
        int selected;
        const char* key;
        const char* text;
    } cases[] = {
        {1, 1, "GroupByBox", "Arraste o cabeçalho de uma coluna aqui para agrupar por ela"},
        {1, 1, "FilterAll", "(Todos)"},
        {1, 1, "NoDataToDisplay", "fallback"},  // absent from the selected section
        {1, 1, "Orphan", "fallback"},
        {0, 0, "NoDataToDisplay", "<No data to display>"},
        {2, 2, "GroupByBox", "Arrastre un encabezado de columna aquí"},
        {9, 2, "GroupByBox", "Arrastre un encabezado de columna aquí"},  // limited to the sections
        {-1, 0, "GroupByBox", "Drag a column header here to group by that column"},
    };
    for (const Case& c : cases) {
        // The localizer is reused from case to case, so the selection also has to move back and
        // forth without reloading.
        l.setLanguageIndex(c.index);
        EXPECT_EQ(l.languageIndex(), c.selected) << c.index;
        EXPECT_EQ(l.text(QString::fromLatin1(c.key), QStringLiteral("fallback")).toStdString(), c.text)
            << c.index << " " << c.key;
    }
}

// ui::gridText asks whichever localizer is active. Loading texts and choosing a language is not
// enough: the fallback comes back until setActive(true).
TEST(GridLocalizer, OnlyTheActiveLocalizerAnswersTheGridLayer) {
    const QString fallback = QStringLiteral("Arraste aqui");
    {
        GridLocalizer l;
        l.loadFromText(QStringLiteral("[A]\nGroupByBox=a\n[B]\nGroupByBox=b\n"));
        l.setLanguageIndex(1);
        EXPECT_EQ(ui::gridText(ui::gridtext::kGroupByBox, fallback), fallback);
        l.setActive(true);
        EXPECT_EQ(ui::gridText(ui::gridtext::kGroupByBox, fallback), QStringLiteral("b"));
        // The active localizer lacks this key, so the caller's fallback still applies.
        EXPECT_EQ(ui::gridText(ui::gridtext::kNoData, fallback), fallback);
    }
    // The active localizer was destroyed with the block above, and gridText must no longer reach
    // it.
    EXPECT_EQ(ui::gridText(ui::gridtext::kGroupByBox, fallback), fallback);
}

TEST(GridLocalizer, AnUnreadableOrEmptyFileLoadsNothing) {
    GridLocalizer l;
    EXPECT_FALSE(l.loadFromFile(QStringLiteral("/nonexistent/traducaodevexpress.ini")));
    EXPECT_EQ(l.languageCount(), 0);
    l.loadFromText(QString());
    // With no sections there is nothing to limit the index to, so the selection stays at -1 and
    // text() returns the fallback.
    l.setLanguageIndex(1);
    EXPECT_EQ(l.languageIndex(), -1);
    EXPECT_EQ(l.text(QStringLiteral("GroupByBox"), QStringLiteral("x")), QStringLiteral("x"));
}

}  // namespace
