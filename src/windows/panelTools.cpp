// The Panel editor's element tools in the window: the keys on the preview
// and the element selector, the preview's context menu entries, the layout
// button and the Screen view with its button in the bottom bar.
#include "windows/editorWindow.h"

#include "windows/elementActions.h"
#include "windows/previewViewport.h"
#include "windows/screenView.h"

#include <QAction>
#include <QComboBox>
#include <QToolButton>

namespace velkora
{

void TfrmEditor::BuildPanelTools()
{
    ElementTools = new ElementActions(controller_, this);
    Screen = new ScreenView(controller_, Panel4);

    // Beside undo and redo, clear of the design's controls.
    LayoutButton = ElementTools->MakeLayoutButton(Panel1);
    Panel1->Place(LayoutButton, 489, 6, 24, 24);
    ScreenButton = new QToolButton(Panel1);
    ScreenButton->setObjectName("ScreenButton");
    ScreenButton->setAutoRaise(true);
    ScreenButton->setFocusPolicy(Qt::TabFocus);
    ScreenButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Panel1->Place(ScreenButton, 515, 6, 24, 24);
    for (QToolButton *b : {LayoutButton, ScreenButton})
        b->hide();
}

void TfrmEditor::ShowPanelTools()
{
    // The keys act where elements are pointed at: the preview (and what
    // covers it) and the element selector.
    ElementTools->AttachKeysTo(Panel4);
    ElementTools->AttachKeysTo(ComboBoxEx1);
    ElementTools->AddMenuEntriesTo(PaintBox1, {Screen->Toggle});
    Screen->SetMenuSource(PaintBox1);
    ElementTools->SetZoom({[this] { Viewport->ZoomIn(); }, [this] { Viewport->ZoomOut(); },
                           [this] { Viewport->Fit(); }, [this] { Viewport->OneToOne(); }});
    // Only a Panel editor holds the switch, so only there its key works.
    ScreenButton->setDefaultAction(Screen->Toggle);
    Panel1->SetBounds(ScreenButton, ScreenButton->x(), ScreenButton->y(),
                      ScreenButton->sizeHint().width(), ScreenButton->height());
    for (QToolButton *b : {LayoutButton, ScreenButton})
        b->show();
    ElementTools->Refresh();
}

} // namespace velkora
