#pragma once
// Writes an edited object back over the definition it was read from, so that
// only what the user changed changes: statements whose meaning is the same
// keep their bytes (spacing, comments, letter case, preprocessor lines),
// edited ones are rewritten in the writer's style, new ones are added beside
// their kind, removed ones disappear with their line. No window code here.
#include "script/definitionParser.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkora
{

// One statement as the writer would put it.
struct WrittenStatement {
    std::string key;   // the property name or element keyword, lower case
    std::string value; // what is compared to tell an edit
    std::string text;  // the statement in the writer's style, ";" included
    // Elements only: the index in SourceDefinition::statements of the
    // statement the element was read from; -1 for one added since.
    int source = -1;
};

// What an object amounts to in script text: the properties it sets (those
// at their default are left out) and its elements in drawing order.
struct DefinitionContent {
    std::string name;
    std::string header; // the header in the writer's style, through "{"
    std::vector<WrittenStatement> properties;
    std::vector<WrittenStatement> elements;
    // Elements whose text would not read back as the element (by index into
    // `elements`), and why: WriteDefinition refuses with it where it would
    // have to write that text.
    std::map<std::size_t, std::string> refusals;
};

// The edit cannot be put into the definition without guessing, such as a
// property set in both branches of an IFDEF. Nothing is written.
class DefinitionRefused : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// The property a statement sets: its keyword in lower case, or for an older
// keyword the property it stands for (a panel's PAN_MAP is its bmap).
std::string StatementPropertyKey(const SourceStatement &statement);

// `baseline` is the object as it was read from `source`, `current` the same
// object now. Returns the new text of the whole definition (keyword through
// "}"); equal contents give source.text unchanged. Throws DefinitionRefused.
std::string WriteDefinition(const SourceDefinition &source, const DefinitionContent &baseline,
                            const DefinitionContent &current);

} // namespace velkora
