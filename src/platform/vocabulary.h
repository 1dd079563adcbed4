/*
 * Holds the message list as one macro that applies X to each entry, and expands it into constants
 * that code passes to LangFormat or looks up. Identifiers have to be unique, but a section and key
 * may repeat: EditorObjectNotFound and EditorNotFound share "Editor", "notFound" with different
 * defaults. Placeholder numbers follow the caller's argument order, so FilesSettingsNotText needs
 * name, line and path as %1, %2 and %3. Every line of the list but the last must end in a
 * backslash. Literals are split after escapes such as "\xD6" "FFNET" because a following hex digit
 * would join the escape.
 */
#pragma once
// Every text the plug-in reads from its language file: section, key and the
// built-in default. The property descriptions are looked up by the property's
// name and are not listed here. Defaults are exact, blanks included; "%1",
// "%2" stand for what the message names (see LangFormat).
#include "platform/language.h"

#include <span>

// X(identifier, section, key, default)
// clang-format off
#define VELKORA_VOCABULARY(X)                                                                      \
    X(ToolPanelEditor, "Velkora", "paneleditor", "Panel Editor")                                   \
    X(ToolViewEditor, "Velkora", "vieweditor", "View Editor")                                      \
    X(ToolTextEditor, "Velkora", "texteditor", "Text Editor")                                      \
    X(ToolOptions, "Velkora", "optionen", "Optionen")                                              \
                                                                                                   \
    X(EditorWindowSize, "Editor", "fenstersize", "window size:")                                   \
    X(EditorPreviewSize, "Editor", "vorschausize", "preview window size:")                         \
    X(EditorPreview, "Editor", "Vorschau", "Preview:")                                             \
    X(PreviewHiddenTag, "Preview", "hiddenAtStart", "hidden at start")                             \
    X(PreviewStartsHidden, "Preview", "startsHidden", "starts hidden")                             \
    X(PreviewUnresolvedNumber, "Preview", "unresolvedNumber", "%1 = %2: not a number the preview can work out, drawn as 0") \
    X(PreviewMenuAsStarted, "Preview", "asStarted", "Follow the visible flag (as the game starts)")\
    X(PreviewMenuStandard, "Preview", "backgroundStandard", "Background: standard")                \
    X(PreviewMenuBlack, "Preview", "backgroundBlack", "Background: black")                         \
    X(PreviewMenuChecker, "Preview", "backgroundChecker", "Background: checkerboard")              \
    X(PreviewMenuColour, "Preview", "backgroundColour", "Background: colour...")                   \
    X(PreviewMenuBmap, "Preview", "backgroundBmap", "Background: BMAP...")                         \
    X(PreviewBmapPrompt, "Preview", "bmapPrompt", "The BMAP shown behind the object:")             \
    X(EditorProperties, "Editor", "eigenschaften", "Properties:")                                  \
    X(EditorDescription, "Editor", "hilfe", "Eigenschaftsbeschreibung:")                           \
    X(EditorClose, "Editor", "close", "&Close")                                                    \
    X(EditorSelect, "Editor", "markieren", "&Select object in script")                             \
    X(EditorReplace, "Editor", "ersetzten", "&Replace selection through object ")                  \
    X(EditorRefreshHint, "Editor", "refreshHint",                                                  \
      "Read the scripts again and renew the list of objects and the choices (%1)")                 \
    X(EditorTheObject, "Editor", "Objekt", "The object ")                                          \
    X(EditorObjectNotFound, "Editor", "notFound", " couldn't be found")                            \
    X(EditorObjectNotFoundHint, "Editor", "notFoundHint",                                          \
      "Write it into the script first with the replace button, or pick an object of the "         \
      "list.")                                                                                     \
    X(EditorShouldOpen, "Editor", "shouldOpen",                                                    \
      "The file in which the object is, is not loaded, should it open?")                           \
    X(EditorDontOpen, "Editor", "dontOpen", "File couldn't open")                                  \
    X(EditorIsNotActive, "Editor", "isNotActive",                                                  \
      "The file in which the object is, is not active, should it activated?")                      \
    X(EditorCanNotActivate, "Editor", "canNotActivate", "File couldn't activated")                 \
    X(EditorNoClosingBrace, "Editor", "noClosingBrace",                                            \
      "The definition of \"%1\" beginning in line %2 of %3 has no closing \"}\"; nothing was "     \
      "selected. Add the \"}\" in the script and try again.")                                      \
    X(EditorDefinitionMoved, "Editor", "definitionMoved",                                          \
      "The definition of \"%1\" in %2 was not found where the host has it (line %3): %4 "        \
      "Nothing was selected. Press the refresh button and try again.")                            \
    X(EditorNoActiveScript, "Editor", "noActiveScript",                                            \
      "There is no active script to write the object into. Open or activate a script first.")    \
    X(EditorNotFound, "Editor", "notFound", "couldn't be found")                                   \
    X(EditorNoteNoInteger, "Editor", "noteNoInteger",                                              \
      "\"%2\" is not a whole number, so %1 keeps %3.")                                               \
    X(EditorNoteNoReal, "Editor", "noteNoReal", "\"%2\" is not a number, so %1 keeps %3.")           \
    X(EditorNoteRounded, "Editor", "noteRounded",                                                  \
      "%1 keeps 15 significant digits: %2 was stored as %3.")                                      \
    X(EditorNoteNoTruthValue, "Editor", "noteNoTruthValue",                                        \
      "\"%2\" is neither true nor false (nor on/off, 1/0), so %1 stays %3.")                         \
    X(EditorNoteKeyNotInteger, "Editor", "noteKeyNotInteger",                                      \
      "%1 takes a whole number: only digits and a leading minus sign can be typed.")               \
    X(EditorNoteKeyNotReal, "Editor", "noteKeyNotReal",                                            \
      "%1 takes a number: only digits, a leading minus sign, \"%2\" as the decimal separator "      \
      "and an exponent (E) can be typed.")                                                         \
    X(EditorNoteClamped, "Editor", "noteClamped", "%1 lies between %2 and %3, so %4 became %5.")  \
    X(EditorNoteFourDecimals, "Editor", "noteFourDecimals",                                        \
      "%1 keeps four decimal places: %2 is used as %3.")                                           \
    X(EditorBadName, "Editor", "badName",                                                          \
      "\"%1\" cannot name the object, so the name stays \"%2\". A name is made of letters, "     \
      "digits and \"_\" and does not begin with a digit: write new_name, not new name.")          \
    X(EditorNumberOutOfRange, "Editor", "numberOutOfRange",                                        \
      "The number %1 is out of range for %2; type one of at most nine digits.")                  \
    X(EditorRefusedBranches, "Editor", "refusedBranches",                                          \
      "\"%1\" is set both inside IFDEF or IFNDEF ... ENDIF and elsewhere in the definition of "    \
      "\"%2\", so the editor cannot tell where the change belongs; nothing was written. Change "   \
      "%1 in the script itself, then read the object again.")                                      \
    X(EditorRefusedOpenBlock, "Editor", "refusedOpenBlock",                                        \
      "The new element \"%1\" would follow one inside an IFDEF block of the definition of "        \
      "\"%2\" that has no ENDIF, so the editor cannot tell where it belongs; nothing was "         \
      "written. Close the block with ENDIF in the script, or add the element there yourself.")    \
    X(EditorReloadChanged, "Editor", "reloadChanged",                                              \
      "The definition of \"%1\" in %2 was changed by another program. Read it again? What you "    \
      "changed in this editor since it was read is lost.")                                         \
    X(EditorDrawingTime, "Editor", "drawingTime", "%1 %2 ms")                                      \
    X(EditorUnwritten, "Editor", "unwritten",                                                      \
      "%1 has changes that are not written into its script yet.")                                  \
    X(EditorUnwrittenDetail, "Editor", "unwrittenDetail",                                          \
      "Write them into the script now, as \"Select object in script\" and \"Replace selection "   \
      "through object\" do, discard them, or cancel and go on editing?")                           \
    X(EditorUnwrittenWrite, "Editor", "unwrittenWrite", "&Write into script")                      \
    X(EditorUnwrittenDiscard, "Editor", "unwrittenDiscard", "&Discard")                            \
    X(EditorUnwrittenDropped, "Editor", "unwrittenDropped",                                        \
      "Velkora: changes not written into a script were dropped: %1")                               \
    X(EditorUndo, "Editor", "undo", "&Undo")                                                       \
    X(EditorRedo, "Editor", "redo", "&Redo")                                                       \
    X(EditorUndoHint, "Editor", "undoHint", "Undo %1 (%2)")                                        \
    X(EditorUndoNothingHint, "Editor", "undoNothingHint", "Undo (%1)")                             \
    X(EditorRedoHint, "Editor", "redoHint", "Redo %1 (%2)")                                        \
    X(EditorRedoNothingHint, "Editor", "redoNothingHint", "Redo (%1)")                             \
    X(EditorStepChange, "Editor", "stepChange", "Change %1")                                       \
    X(EditorStepChangeUnnamed, "Editor", "stepChangeUnnamed", "Change")                            \
    X(EditorStepEdit, "Editor", "stepEdit", "Edit %1")                                             \
    X(EditorStepEditUnnamed, "Editor", "stepEditUnnamed", "Edit")                                  \
    X(EditorStepAddElement, "Editor", "stepAddElement", "Add element")                             \
    X(EditorStepDeleteElement, "Editor", "stepDeleteElement", "Delete element")                    \
    X(EditorStepMoveElement, "Editor", "stepMoveElement", "Move element")                          \
    X(EditorStepReadObject, "Editor", "stepReadObject", "Read object")                             \
    X(EditorStepMoveElements, "Editor", "stepMoveElements", "Move elements")                       \
    X(EditorStepAlignElements, "Editor", "stepAlignElements", "Align elements")                    \
    X(EditorStepDistributeElements, "Editor", "stepDistributeElements", "Distribute elements")     \
    X(EditorStepChangeElements, "Editor", "stepChangeElements", "Change %1 of the elements")       \
    X(EditorStepDeleteElements, "Editor", "stepDeleteElements", "Delete elements")                 \
    X(EditorStepCutElements, "Editor", "stepCutElements", "Cut elements")                          \
    X(EditorStepPasteElements, "Editor", "stepPasteElements", "Paste elements")                    \
    X(EditorStepDuplicateElements, "Editor", "stepDuplicateElements", "Duplicate elements")        \
    X(EditorDeleteSeveral, "Editor", "deleteSeveral", "Delete the %1 selected elements?")          \
    X(EditorPasteNoElements, "Editor", "pasteNoElements", "The text holds no element statements: %1")\
    X(EditorPasteNotANumber, "Editor", "pasteNotANumber",                                          \
      "%1 = %2 is no number the panel can hold; nothing was pasted")\
    X(EditorSelectAll, "Editor", "selectAll", "Select all elements")                               \
    X(EditorCut, "Editor", "cut", "Cut elements")                                                  \
    X(EditorCopy, "Editor", "copy", "Copy elements")                                               \
    X(EditorPaste, "Editor", "paste", "Paste elements")                                            \
    X(EditorDuplicate, "Editor", "duplicate", "Duplicate elements")                                \
    X(EditorDeleteElements, "Editor", "deleteElements", "Delete elements...")                      \
    X(EditorLayoutMenu, "Editor", "layoutMenu", "Align and distribute")                            \
    X(EditorLayoutHint, "Editor", "layoutHint", "Align the selected elements (two or more) or distribute them (three or more); the keys are in the menu")\
    X(EditorAlignLeft, "Editor", "alignLeft", "Align left edges")                                  \
    X(EditorAlignRight, "Editor", "alignRight", "Align right edges")                               \
    X(EditorAlignTop, "Editor", "alignTop", "Align top edges")                                     \
    X(EditorAlignBottom, "Editor", "alignBottom", "Align bottom edges")                            \
    X(EditorAlignHorizontalCentres, "Editor", "alignHorizontalCentres", "Align horizontal centres")\
    X(EditorAlignVerticalCentres, "Editor", "alignVerticalCentres", "Align vertical centres")      \
    X(EditorDistributeHorizontally, "Editor", "distributeHorizontally", "Distribute horizontally") \
    X(EditorDistributeVertically, "Editor", "distributeVertically", "Distribute vertically")       \
    X(EditorZoomMenu, "Editor", "zoomMenu", "Zoom")                                                \
    X(EditorZoomIn, "Editor", "zoomIn", "Zoom in")                                                 \
    X(EditorZoomOut, "Editor", "zoomOut", "Zoom out")                                              \
    X(EditorZoomFit, "Editor", "zoomFit", "Fit")                                                   \
    X(EditorZoomOneToOne, "Editor", "zoomOneToOne", "1:1")                                         \
    X(EditorActionHint, "Editor", "actionHint", "%1 (%2)")                                         \
    X(EditorScreen, "Editor", "screen", "Screen")                                                  \
    X(EditorScreenHint, "Editor", "screenHint", "The project's screen: every panel and text drawn at start, the edited panel over the others dimmed (%1)")\
    X(EditorScreenSize, "Editor", "screenSize", "Screen size:")                                    \
    X(EditorScreenCustom, "Editor", "screenCustom", "Custom...")                                   \
    X(EditorScreenCustomPrompt, "Editor", "screenCustomPrompt", "The screen size as width x height, each from 1 to %1:")\
    X(EditorScreenBadSize, "Editor", "screenBadSize", "\"%1\" is no screen size: write width x height, such as 1024 x 768, each from 1 to %2.")\
    X(EditorStepFollowScript, "Editor", "stepFollowScript", "Follow the script")                   \
    X(EditorLiveNoParse, "Editor", "liveNoParse", "the definition does not parse at line %1")      \
    X(EditorLiveGone, "Editor", "liveGone",                                                        \
      "\"%1\" is no longer defined in %2; the editor keeps its values. Pick the object "           \
      "again to read it anew.")                                                                    \
    X(EditorLiveMoved, "Editor", "liveMoved",                                                      \
      "\"%1\" is now defined in %2; the editor keeps its values. Pick the object again to "        \
      "read it from there.")                                                                       \
    X(EditorLiveNotActive, "Editor", "liveNotActive",                                              \
      "\"%1\" is defined in %2, which is not the active script; the edit was not written "         \
      "into it.")                                                                                    \
                                                                                                   \
    X(CodeInfosFile, "CodeInfos", "file", "file")                                                  \
    X(CodeInfosFileHint, "CodeInfos", "fileHint",                                                  \
      "Check the file name in the script, and that the file lies in the project folder or in "    \
      "a folder of the script's PATH.")                                                            \
    X(CodeInfosResourceHint, "CodeInfos", "resourceHint",                                          \
      "Correct the name, or define it in one of the loaded scripts; until then the preview "      \
      "leaves it out.")                                                                            \
    X(CodeInfosNoStringFile, "CodeInfos", "noStringFile",                                          \
      "Datei %1 konnte nicht aufgesp\xFCrt werden werden.")                                        \
    X(CodeInfosNoEditor, "CodeInfos", "noEditor",                                                  \
      "The host gave no editor for the active script. Open the script in a tab and try again.")   \
    X(CodeInfosNotAtLine, "CodeInfos", "notAtLine",                                                \
      "The definition of %1 is not at line %2 of %3 any more. Press the refresh button and "       \
      "pick the object again.")                                                                    \
    X(CodeInfosCannotParse, "CodeInfos", "cannotParse",                                            \
      "The definition of %1 in %2 cannot be read: %3 Correct it in the script, or press the "     \
      "refresh button if the script has changed since the list was filled.")                       \
    X(CodeInfosUnclosed, "CodeInfos", "unclosed",                                                  \
      "The definition of %1 in %2 has no closing \"}\"; it was read to the end of the file. Add "  \
      "the \"}\" in the script before you write the object back.")                                 \
    X(CodeInfosSearched, "CodeInfos", "searched", "Folders searched: %1")                          \
    X(CodeInfosPartOutside, "CodeInfos", "partOutside", "BMAP %1: the part at %2, %3 of %4 x %5 pixels lies outside its picture of %6 x %7 pixels.") \
    X(CodeInfosNoLine, "CodeInfos", "noLine", "The script has no line %1.")                        \
    X(CodeInfosNotADefinition, "CodeInfos", "notADefinition",                                      \
      "Line %1 of the script does not begin a %2 definition.")                                     \
    X(CodeInfosNoOpeningBrace, "CodeInfos", "noOpeningBrace",                                      \
      "The %1 definition in line %2 has no \"{\" after its name.")                                 \
    X(CodeInfosEditorControlFailed, "CodeInfos", "editorControlFailed",                            \
      "The host's editor control failed to %1 (status %2). Save the script, close it and open "   \
      "it again, then try once more.")                                                             \
    X(CodeInfosAliasOf, "CodeInfos", "aliasOf", "%1 (another name for %2)")                        \
    X(CodeInfosAliasCircle, "CodeInfos", "aliasCircle",                                            \
      "%1 %2 cannot be found: its DEFINEs name one another in a circle (%3). Let one of them "     \
      "name a definition in the script.")                                                          \
    X(CodeInfosUnknownElementType, "CodeInfos", "unknownElementType",                              \
      "The element \"%1\" has the unknown type %2 and cannot be written. Delete it, then write "   \
      "the panel again.")                                                                          \
                                                                                                   \
    X(TexteditorCaption, "Texteditor", "caption", "Texteditor")                                    \
    X(TexteditorLabel, "Texteditor", "textlab", "Texts:")                                          \
                                                                                                   \
    X(PaneleditorCaption, "Paneleditor", "caption", "Paneleditor")                                 \
    X(PaneleditorLabel, "Paneleditor", "panellab", "Panels:")                                      \
    X(PaneleditorElements, "Paneleditor", "elements", "Elements:")                                 \
    X(PaneleditorNewButton, "Paneleditor", "newButton", "Name of the new element")                 \
    X(PaneleditorNewDigit, "Paneleditor", "newDigit", "Name of the new element")                   \
    X(PaneleditorNewWindow, "Paneleditor", "newWindow", "Name of the new element")                 \
    X(PaneleditorNewHBar, "Paneleditor", "newHBar", "Name of the new element")                     \
    X(PaneleditorNewVBar, "Paneleditor", "newVBar", "Name of the new element")                     \
    X(PaneleditorNewHSlider, "Paneleditor", "newHslider", "Name of the new element")               \
    X(PaneleditorNewVSlider, "Paneleditor", "newVSlider", "Name of the new element")               \
    X(PaneleditorNewName, "Paneleditor", "newName", "Neues Element")                               \
    X(PaneleditorDelete1, "Paneleditor", "delEle1", "Delete the element ")                         \
    X(PaneleditorDelete2, "Paneleditor", "delEle2", " ?")                                          \
    X(PaneleditorAddButtonHint, "Paneleditor", "addButtonHint", "Add a button (%1)")               \
    X(PaneleditorAddDigitHint, "Paneleditor", "addDigitHint", "Add digits (%1)")                   \
    X(PaneleditorAddWindowHint, "Paneleditor", "addWindowHint", "Add a window (%1)")               \
    X(PaneleditorAddHBarHint, "Paneleditor", "addHBarHint", "Add a horizontal bar (%1)")           \
    X(PaneleditorAddVBarHint, "Paneleditor", "addVBarHint", "Add a vertical bar (%1)")             \
    X(PaneleditorAddHSliderHint, "Paneleditor", "addHsliderHint", "Add a horizontal slider (%1)")  \
    X(PaneleditorAddVSliderHint, "Paneleditor", "addVSliderHint", "Add a vertical slider (%1)")    \
    X(PaneleditorDeleteHint, "Paneleditor", "deleteHint", "Delete the selected element (%1)")      \
    X(PaneleditorElementAt, "Paneleditor", "elementAt", "%1 at %2, %3")                            \
    X(PaneleditorElementNamed, "Paneleditor", "elementNamed", "%1 (%2)")                           \
    X(PaneleditorNameNotWritable, "Paneleditor", "nameNotWritable",                                \
      "\"%1\" cannot name an element: the script keeps an element's name in a comment, which "  \
      "\"*/\", a line break or a blank at either end would break.")                             \
    X(PaneleditorNameCannotBeWritten, "Paneleditor", "nameCannotBeWritten",                        \
      "The element \"%1\" cannot be written: the comment that keeps its name in the script "     \
      "would end at its \"*/\". Rename the element; nothing was written.")                       \
                                                                                                   \
    X(VieweditorCaption, "Vieweditor", "caption", "Vieweditor")                                    \
    X(VieweditorLabel, "Vieweditor", "viewlab", "Views:")                                          \
    X(VieweditorFog, "Vieweditor", "foglab", "fog")                                                \
    X(VieweditorSizeX4, "Vieweditor", "size_x4",                                                   \
      "In the software mode the value of size_x must be a multipe of 4, should it round up- "     \
      "(press YES) or down(press NO)?")                                                            \
    X(VieweditorSizeY2, "Vieweditor", "size_y2",                                                   \
      "In the software mode the value of size_y must be a multipe of 2, should it round up- "     \
      "(press YES) or down(press NO)?")                                                            \
                                                                                                   \
    X(OptionenCaption, "Optionen", "caption", "Options")                                           \
    X(OptionenCharCase, "Optionen", "charCase", "Write propertynames in:")                         \
    X(OptionenLower, "Optionen", "lower", "lowercase")                                             \
    X(OptionenUpper, "Optionen", "upper", "uppercase")                                             \
    X(OptionenMixed, "Optionen", "mischung", "1st char in uppercase and the others in lowercase")  \
    X(OptionenWriteAsYouEdit, "Optionen", "writeAsYouEdit", "Write as you edit")                   \
    X(OptionenSnap, "Optionen", "snapWhileDragging", "Snap while dragging")                        \
    X(OptionenGrid, "Optionen", "gridSize", "Grid size in pixels (0: no grid):")                   \
                                                                                                   \
    X(StringsCaption, "Stringauswahl", "caption", "Stringauswahl")                                 \
    X(StringsAvailable, "Stringauswahl", "available", "Verf\xFCgbare Strings")                     \
    X(StringsUsed, "Stringauswahl", "used", "Verwendete Strings")                                  \
    X(StringsList, "Stringauswahl", "strings", "Strings:")                                         \
    X(StringsCancel, "Stringauswahl", "cancel", "Abbrechen")                                       \
    X(StringsMoveHint, "Stringauswahl", "moveHint", "Use the selected strings")                    \
    X(StringsMoveAllHint, "Stringauswahl", "moveAllHint", "Use all strings")                       \
    X(StringsBackHint, "Stringauswahl", "backHint", "Stop using the selected strings")             \
    X(StringsBackAllHint, "Stringauswahl", "backAllHint", "Stop using any string")                 \
                                                                                                   \
    X(DialogsOk, "Dialogs", "ok", "OK")                                                            \
    X(DialogsCancel, "Dialogs", "cancel", "Cancel")                                                \
    X(DialogsYes, "Dialogs", "yes", "&Yes")                                                        \
    X(DialogsNo, "Dialogs", "no", "&No")                                                           \
    X(DialogsColour, "Dialogs", "colour", "Colour")                                                \
    X(DialogsUnexpected, "Dialogs", "unexpected", "Unexpected error")                              \
    X(DialogsAnsweredNo, "Dialogs", "answeredNo", "(answered No: nobody can answer here)")          \
                                                                                                   \
    X(FilesCannotOpen, "Files", "cannotOpen", "The file \"%1\" could not be opened: %2")           \
    X(FilesCannotRead, "Files", "cannotRead", "The file \"%1\" could not be read: %2")             \
    X(FilesNotRegular, "Files", "notRegular",                                                      \
      "The file \"%1\" could not be opened: it is not a regular file")                            \
    X(FilesSettingsInMemory, "Files", "settingsInMemory",                                          \
      "Settings and window places are kept only until the host closes.")                          \
    X(FilesSettingsCannotRead, "Files", "settingsCannotRead",                                      \
      "The settings file %1 cannot be read: %2. Check that you may read it; until then the "       \
      "editors open at their first places.")                                                       \
    X(FilesSettingsTooLarge, "Files", "settingsTooLarge",                                          \
      "The settings file %1 is larger than %2 bytes, too large to be a settings file. Move it "    \
      "away or delete it; the plug-in then writes a new one.")                                     \
    X(FilesSettingsNoFolder, "Files", "settingsNoFolder",                                          \
      "The folder of the settings file %1 cannot be created.")                                     \
    X(FilesSettingsCannotWrite, "Files", "settingsCannotWrite",                                    \
      "The settings file %1 cannot be written: %2")                                                \
    X(FilesSettingsNotRegular, "Files", "settingsNotRegular",                                      \
      "The settings file %1 is not a regular file (it is a device, a FIFO, a folder or a link to "  \
      "nothing), so the settings are not written there.")                                         \
    X(FilesSettingsLineBreak, "Files", "settingsLineBreak",                                        \
      "The settings value \"%1\" cannot hold a line break.")                                       \
    X(FilesSettingsMissing, "Files", "settingsMissing",                                            \
      "The settings file %1 has no value \"%2\".")                                                 \
    X(FilesSettingsNotText, "Files", "settingsNotText",                                            \
      "The settings value \"%1\" in line %2 of %3 is not a text in quotes. Correct or delete "     \
      "that line; the plug-in then writes the value anew.")                                        \
    X(FilesSettingsNotInteger, "Files", "settingsNotInteger",                                      \
      "The settings value \"%1\" in line %2 of %3 is not a whole number (dword:). Correct or "     \
      "delete that line; the plug-in then writes the value anew.")                                 \
    X(EditorNoGlContext, "Editor", "noGlContext",                                                  \
      "The preview cannot draw: no OpenGL rendering context could be made on this display.")      \
    X(EditorGlContextUnusable, "Editor", "glContextUnusable",                                      \
      "The preview cannot draw: its OpenGL rendering context cannot be used on the preview "      \
      "area.")                                                                                     \
    X(ImagesTgaImageId, "Images", "tgaImageId",                                                    \
      "Image ID Bild vorhanden, DATEI KANN NICHT GE\xD6" "FFNET WERDEN")                           \
    X(ImagesTgaColormap, "Images", "tgaColormap",                                                  \
      "Colormap vorhanden, DATEI KANN NICHT GE\xD6" "FFNET WERDEN")                                \
    X(ImagesTgaType0, "Images", "tgaType0", "Ups, kein Bild vorhanden *verwundert*")               \
    X(ImagesTgaType1, "Images", "tgaType1",                                                        \
      "Ein Unkomprimiertes Color Map Bild kann nicht ge\xF6" "ffnet werden, ben\xF6"               \
      "tigt unkomprimiertes True Color Bild mit 3 Kan\xE4" "len")                                  \
    X(ImagesTgaType3, "Images", "tgaType3",                                                        \
      "Ein Unkomprimiertes Schwarzwei\xDF" " Bild kann nicht ge\xF6" "ffnet werden, ben\xF6"       \
      "tigt unkomprimiertes True Color Bild mit 3 Kan\xE4" "len")                                  \
    X(ImagesTgaType9, "Images", "tgaType9",                                                        \
      "Ein Komprimiertes Color Map Bild kann nicht ge\xF6" "ffnet werden, ben\xF6"                 \
      "tigt unkomprimiertes True Color Bild mit 3 Kan\xE4" "len")                                  \
    X(ImagesTgaType10, "Images", "tgaType10",                                                      \
      "Ein Komprimiertes True Color Bild kann nicht ge\xF6" "ffnet werden, ben\xF6"                \
      "tigt unkomprimiertes True Color Bild mit 3 Kan\xE4" "len")                                  \
    X(ImagesTgaType11, "Images", "tgaType11",                                                      \
      "Ein Komprimiertes Schwarzwei\xDF" " Bild kann nicht ge\xF6" "ffnet werden, ben\xF6"         \
      "tigt unkomprimiertes True Color Bild mit 3 Kan\xE4" "len")                                  \
    X(ImagesTgaOther, "Images", "tgaOther",                                                        \
      "Falsches Format, ben\xF6" "tigt unkomprimiertes True Color Bild mit 3 Kan\xE4" "len")       \
    X(ImagesTgaDepth, "Images", "tgaDepth",                                                        \
      "TGA-Bild mit %1 Bit pro Pixel kann nicht ge\xF6" "ffnet werden, nur 24 und 32 Bit pro "    \
      "Pixel werden unterst\xFC" "tzt")                                                            \
    X(ImagesTgaAlphaBits, "Images", "tgaAlphaBits",                                                \
      "TGA-Bild mit %1 Alpha-Bits bei %2 Bit pro Pixel, DATEI KANN NICHT GE\xD6" "FFNET WERDEN")  \
    X(ImagesTgaTooLarge, "Images", "tgaTooLarge",                                                  \
      "TGA-Bild zu gro\xDF (%1 x %2 Pixel), h\xF6" "chstens 16384 x 16384 Pixel k\xF6"             \
      "nnen ge\xF6" "ffnet werden")                                                                \
    X(ImagesTgaTruncated, "Images", "tgaTruncated",                                                \
      "TGA-Datei unvollst\xE4" "ndig, DATEI KANN NICHT GE\xD6" "FFNET WERDEN")                     \
    X(ImagesTgaNoMemory, "Images", "tgaNoMemory", "Nicht genug Speicher f\xFCr das TGA-Bild")      \
    X(ImagesBmpTruncated, "Images", "bmpTruncated",                                                \
      "BMP-Datei unvollst\xE4" "ndig, DATEI KANN NICHT GE\xD6" "FFNET WERDEN")                     \
    X(ImagesBmpTooLarge, "Images", "bmpTooLarge",                                                  \
      "BMP-Bild zu gro\xDF (%1 x %2 Pixel), h\xF6" "chstens 16384 x 16384 Pixel k\xF6"             \
      "nnen ge\xF6" "ffnet werden")                                                                \
    X(ImagesPcxHeader, "Images", "pcxHeader", "PCX-Dateikopf unvollst\xE4" "ndig")                 \
    X(ImagesPcxPlanes, "Images", "pcxPlanes",                                                      \
      "PCX-Bild mit %1 Ebenen zu %2 Bit wird nicht unterst\xFCtzt")                                \
    X(ImagesPcxTooLarge, "Images", "pcxTooLarge",                                                  \
      "PCX-Bild zu gro\xDF (%1 x %2 Pixel), h\xF6" "chstens 16384 x 16384 Pixel k\xF6"             \
      "nnen ge\xF6" "ffnet werden")                                                                \
    X(ImagesPcxNoMemory, "Images", "pcxNoMemory", "Nicht genug Speicher f\xFCr das PCX-Bild")      \
    X(ImagesRefused, "Images", "refused", "Picture %1: %2") \
    X(ImagesMissing, "Images", "missing", "The file is missing.") \
    X(ImagesNotRegular, "Images", "notRegular", "It is not a regular file.") \
    X(ImagesFormatNotSupported, "Images", "formatNotSupported", "Pictures of the format %1 are not supported.") \
    X(ImagesEmptyFile, "Images", "emptyFile", "The %1 file is empty.") \
    X(ImagesNotOfFormat, "Images", "notOfFormat", "The file is not a picture of the format %1.") \
    X(ImagesPcxTruncated, "Images", "pcxTruncated", "The PCX file is shorter than the picture its header describes.") \
    X(ImagesIffTruncated, "Images", "iffTruncated", "The IFF file is incomplete or its chunks are inconsistent.") \
    X(ImagesIffType, "Images", "iffType", "IFF pictures of the type %1 are not supported; only ILBM and PBM are.") \
    X(ImagesIffNoHeader, "Images", "iffNoHeader", "The IFF file has no BMHD header.") \
    X(ImagesIffNoBody, "Images", "iffNoBody", "The IFF file has no BODY.") \
    X(ImagesIffNoPixels, "Images", "iffNoPixels", "The IFF picture has a width or height of 0.") \
    X(ImagesIffPlanes, "Images", "iffPlanes", "IFF pictures of %1 bit planes are not supported; only 1 to 8 are (8 for PBM).") \
    X(ImagesIffCompression, "Images", "iffCompression", "IFF compression %1 is not supported; only none and ByteRun1 are.") \
    X(ImagesIffMasking, "Images", "iffMasking", "IFF masking %1 is not known.") \
    X(ImagesIffHam, "Images", "iffHam", "IFF pictures in HAM mode are not supported.") \
    X(ImagesIffTooLarge, "Images", "iffTooLarge", "The IFF image is too large (%1 x %2 pixels); at most 16384 x 16384 pixels can be opened.") \
    X(ImagesIffNoMemory, "Images", "iffNoMemory", "There is not enough memory for the IFF image.")
// clang-format on

namespace velkora::texts
{

// Turns one entry into a constant that other code names as texts::identifier. The inline keyword
// lets many sources include the header and still share one object per text, and constexpr means
// the constants are ready before any code runs at startup. The braces fill LangText in the order
// section, key, default, so swapping two of these strings in an entry still compiles and only
// shows up as a wrong lookup or a wrong text.
#define VELKORA_DECLARE_TEXT(id, section, key, fallback)                                           \
    inline constexpr LangText id{section, key, fallback};
// Expands the list once. The ToolOptions entry, for example, becomes inline constexpr LangText
// ToolOptions{"Velkora", "optionen", "Optionen"}; and an identifier used twice stops the build
// here as a redefinition. Only the helper macro is removed afterwards. VELKORA_VOCABULARY stays
// defined, so a source that includes this header can expand the same list with another X and get
// the entries in the same order, without a second list to keep in step.
VELKORA_VOCABULARY(VELKORA_DECLARE_TEXT)
#undef VELKORA_DECLARE_TEXT

// Every entry above, in order.
std::span<const LangText> Vocabulary();

} // namespace velkora::texts
