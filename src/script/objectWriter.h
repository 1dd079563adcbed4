#pragma once
// Turns the object in an editor back into the text of a WDL definition: a
// TEXT, PANEL or VIEW block with a line per property that differs from its
// default and, for a panel, a line per element. Lines are separated by CR LF;
// nothing follows the closing "}".
#include "model/editorModel.h"
#include "model/objectKind.h"
#include "script/definitionWriter.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velkora
{

// The object as it stands: its name and properties come from its record,
// whatever the list shows; those that differ from their defaults are written.
std::string FormatObject(const EditorModel &model, ObjectKind kind);

// One element line without its indentation, e.g.
// "HSLIDER = 10, 20, 100, knob, 0, 10, volume/*,slider1,*/;".
std::string FormatElement(const TPanelSubElement &element);

// Whether `name` reads back as it is from the comment the writer keeps an
// element's name in: no "*/", no line break, no blank at either end.
bool WritableElementName(std::string_view name);

struct ParsedDefinition;

// Where an object in an editor came from: the definition it was read from
// and what the editor made of it then, so writing it back keeps what the
// user did not edit.
struct DefinitionOrigin {
    ObjectKind kind = ObjectKind::Text;
    SourceDefinition source;
    DefinitionContent baseline;
    // By statement: an element's arguments as the script writes them, and
    // as the editor would write the values it read from them.
    std::map<int, std::vector<std::string>> writtenArguments;
    std::map<int, std::vector<std::string>> readArguments;
    // Statements read in an older form, with their number of arguments.
    std::map<int, std::size_t> olderForms;
};

// The object in the editor as statements. With `origin`, an edited element
// keeps the script's text of each argument whose value did not change, and
// the flags keep the words the editor does not know.
DefinitionContent ObjectContent(const EditorModel &model, ObjectKind kind,
                                const DefinitionOrigin *origin);

// Records what the editor holds right after reading `parsed`.
DefinitionOrigin MakeOrigin(const ParsedDefinition &parsed, const EditorModel &model);

// The text that replaces the definition `origin` came from: what did not
// change keeps its bytes. A definition without its "}" is written afresh.
// Throws DefinitionRefused when an edit has no unambiguous place.
std::string FormatObjectOver(const DefinitionOrigin &origin, const EditorModel &model);

} // namespace velkora
