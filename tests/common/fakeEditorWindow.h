#pragma once
// The window's part in reading, editing and writing, recorded instead of
// shown, for tests of the editor's units without a window.
#include "controls/kivValueList.h"
#include "editor/propertyRules.h"
#include "editor/objectIO.h"
#include "editor/panelElements.h"
#include "platform/hostChannel.h"
#include "platform/pluginState.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velkora::test
{

class FakeEditorWindow : public EditWindow, public ReaderWindow, public ElementWindow
{
  public:
    // The element selector.
    void ClearSelector() override
    {
        items.clear();
        images.clear();
    }
    void AddSelectorItem(const std::string &text, int image) override
    {
        items.push_back(text);
        images.push_back(image);
    }
    void SetSelectorCaption(int item, const std::string &text) override
    {
        captions[item] = text;
        if (item >= 0 && std::size_t(item) < items.size())
            items[std::size_t(item)] = text;
    }
    void SelectorToFirst() override { calls.push_back("first"); }
    int SelectedItem() const override { return selected; }
    int SelectorCount() const override { return int(items.size()); }
    void RemoveSelectorItem(int item) override
    {
        if (item >= 0 && std::size_t(item) < items.size()) {
            items.erase(items.begin() + item);
            images.erase(images.begin() + item);
        }
    }
    void SelectAndShow(int item) override { selected = item; }
    void CommitPendingEdit() override
    {
        if (list)
            list->CommitValue();
    }
    void PanelShown() override
    {
        calls.push_back("panel shown");
        if (list)
            list->ShowFrom(0);
    }
    void EntriesChanged() override
    {
        if (list)
            list->SetEditorText(list->GetValue(list->SelectedIndex));
    }
    void SetSelectButtonEnabled(bool enabled) override { selectEnabled = enabled; }

    // The preview; each step notes the busy state it ran in.
    bool PreviewOn() const override { return preview; }
    void Redraw() override { Record("redraw"); }
    void Compose() override { Record("compose"); }
    void PaintPreview() override { Record("paint"); }
    std::string Caption() const override { return caption; }
    void Note(const std::string &text) override { notes.push_back(text); }

    // Everything recorded so far forgotten.
    void Forget()
    {
        calls.clear();
        busy.clear();
        captions.clear();
        selectEnabled.reset();
    }
    // Nothing asked of the window since the last Forget.
    bool NothingAsked() const { return calls.empty() && captions.empty() && !selectEnabled; }

    // The value list shown as the window shows it, if any.
    TKivValueList *list = nullptr;
    std::string caption = "Editor";
    bool preview = false;
    std::vector<std::string> items{"Panel NoNamePanel"};
    std::vector<int> images{0};
    int selected = 0;
    std::vector<std::string> calls;
    std::vector<int> busy;
    std::map<int, std::string> captions;
    std::optional<bool> selectEnabled;
    std::vector<std::string> notes;

  private:
    void Record(const char *what)
    {
        calls.push_back(what);
        busy.push_back(ChannelIfAny() ? ChannelIfAny()->Busy : -1);
    }
};

// The list's leave events run the rules on `model` as an editor's do, with
// the entries showing the element `*shown` (the object itself without it).
inline void LeaveThroughRules(TKivValueList &list, EditorModel &model, FakeEditorWindow &window,
                              const int *shown = nullptr, const bool *initialising = nullptr)
{
    list.OnObjectLeave = [&list, &model, &window, shown,
                          initialising](TKivValueList *, int index, std::string &newValue,
                                        const std::string &old, bool &leave) {
        LeaveEntry({model, list.Values(), model.Kind, shown ? *shown : -1,
                    initialising && *initialising, ChannelIfAny(), window},
                   index, newValue, old, leave);
    };
}

// The entry shown as `name` (exactly), or a failure and 0.
inline int EntryIndex(const TKivValues &values, const std::string &name)
{
    for (int i = 0; i < values.Count(); ++i)
        if (values.Entry(i).ValueName == name)
            return i;
    ADD_FAILURE() << "no entry " << name;
    return 0;
}

} // namespace velkora::test
