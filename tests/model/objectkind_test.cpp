/*
 * Checks that the traits table and the word lookup lead back to each other over AllKinds, and that
 * near misses find nothing.
 */
#include <gtest/gtest.h>

#include "model/objectKind.h"

#include <set>
#include <string>

using namespace velkora;

TEST(ObjectKindTest, EveryKindIsFoundByItsOwnWordAndNothingElse)
{
    std::set<std::string> words;
    for (ObjectKind kind : AllKinds) {
        const std::string word = Traits(kind).word;
        SCOPED_TRACE(word);
        EXPECT_EQ(Traits(kind).kind, kind) << "the traits row belongs to its kind";
        EXPECT_EQ(KindOfWord(word), kind);
        // A set drops duplicates, so a shared word leaves it smaller than KindCount.
        words.insert(word);
    }
    EXPECT_EQ(words.size(), KindCount) << "two kinds share a word";

    // The words are matched as written: the callers lower and trim first.
    for (const char *near : {"", "Panel", "VIEW", " text", "text ", "texts", "pane", "view\n"})
        EXPECT_EQ(KindOfWord(near), std::nullopt) << '"' << near << '"';
}
