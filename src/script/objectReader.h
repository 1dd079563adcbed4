#pragma once
// Reads the definition of an object the user picked in the editor's object
// chooser into plain data: the header's name, the property statements, a
// panel's elements and the bitmaps and fonts they name, and where each
// statement stands, so the writer can keep what is not edited. Statements end
// at ";" wherever the line breaks fall; comments, strings and IFDEF branches
// are known. Applying the result to an editor is the editor's job.
#include "model/editorModel.h"
#include "model/objectKind.h"
#include "script/definitionParser.h"
#include "model/elementFields.h"
#include "platform/hostChannel.h"

#include <optional>
#include <string>
#include <vector>

namespace velkora
{



// One "name = value;" of the definition: the name in lower case, both trimmed.
struct ParsedProperty {
    std::string name;
    std::string value;
    int statement = -1; // index into ParsedDefinition::source.statements

    bool operator==(const ParsedProperty &o) const { return name == o.name && value == o.value; }
};

// A panel element as its line gives it. Bitmap and font fields hold only the
// names; the pixels come with LoadElementResources.
struct ParsedElement {
    TPanelSubElement element;
    int selectorImage = 0; // the element selector's picture of its type
    int statement = -1;    // index into ParsedDefinition::source.statements
    // The arguments as the script writes them (a symbol or a decimal where a
    // whole number goes is kept here while the field holds 0).
    std::vector<std::string> arguments;
    // Read in an older form of its statement (OlderElementFields), which
    // `arguments` then follow.
    bool olderForm = false;
};

// A bitmap or font an element's line names, in script order.
struct ParsedResource {
    std::size_t element = 0; // index into ParsedDefinition::elements
    ElementField field = ElementField::Bmap;
    std::string name;

    bool operator==(const ParsedResource &) const = default;
};

struct ParsedDefinition {
    ObjectKind kind = ObjectKind::Text;
    // Where the host says the definition is.
    std::string objectName;
    std::string fileName;
    int line = 0;

    std::string name; // after the kind word in the header
    // Panels: the panel's own properties; Texts and Views: every statement
    // that is not an element, in script order.
    std::vector<ParsedProperty> properties;
    std::vector<ParsedElement> elements;
    std::vector<ParsedResource> resources; // in element order
    // Panels: statements that are neither a panel property nor an element
    // (PICTURE, ...); all kinds: statements without a keyword. They
    // stay in the script as written.
    std::vector<ParsedProperty> unknown;
    // False when no "}" ended the definition: it was read to the end of the
    // script.
    bool closed = true;
    // The definition's bytes and every statement's place among them,
    // IFELSE branches and preprocessor lines included.
    SourceDefinition source;
};

// Asks the host where the object `entry` (the chooser's text, letter case
// ignored) of `kind` is defined and reads its definition: from the editor
// control when its file is the active script, else from disk. nullopt when
// the host does not know the object. A header line the script lacks throws.
std::optional<ParsedDefinition> ReadDefinition(TGSTCommon &channel, ObjectKind kind,
                                               const std::string &entry);
// The two halves of ReadDefinition: where the host says the object is (none
// when it does not know it), and reading its definition from there, which
// throws DefinitionError as the parser finds it.
std::optional<TGSTElement> FindDefinitionRecord(TGSTCommon &channel, ObjectKind kind,
                                                const std::string &entry);
ParsedDefinition ReadDefinitionOf(TGSTCommon &channel, ObjectKind kind, const TGSTElement &record);

// The definition whose block keyword stands on zero-based `line` of
// `script`; no host involved. Throws DefinitionError when there is none.
// `script` may begin at line `firstLine` of the whole script.
ParsedDefinition ParseDefinitionText(std::string_view script, int line, ObjectKind kind,
                                     int firstLine = 0);

// The same for a script given as lines.
ParsedDefinition ParseDefinitionLines(const std::vector<std::string> &lines, std::size_t header,
                                      ObjectKind kind);

// Loads the bitmaps and fonts that `parsed` names for element `index` into
// `element` (its copy in the editor's model), in script order. Missing
// objects and files are told as the lookups tell them.
void LoadElementResources(TGSTCommon &channel, const ParsedDefinition &parsed, std::size_t index,
                          TPanelSubElement &element);

} // namespace velkora
