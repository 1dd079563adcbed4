#pragma once
// Drives an editor window's value list and element selector as a user does,
// for the window-level tests.
#include "controls/kivValueList.h"
#include "fakeEditorWindow.h"
#include "windows/editorWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace velkora::test
{

// The window's control named `name`, as a person finds it on the screen.
template <class T> T &Control(const QWidget &window, const char *name)
{
    T *control = window.findChild<T *>(QString::fromLatin1(name));
    if (!control)
        throw std::runtime_error(std::string("no control ") + name);
    return *control;
}

inline int EntryIndex(const TKivValueList &list, const std::string &name)
{
    return EntryIndex(list.Values(), name);
}

// Types into the entry's edit box, without leaving the entry.
inline void TypeOnly(TKivValueList &list, const std::string &name, const char *text)
{
    list.SelectRow(EntryIndex(list, name), true);
    list.Editor->selectAll();
    QTest::keyClicks(list.Editor, QString::fromLatin1(text));
}

// The same, then Down leaves the entry.
inline void Type(TKivValueList &list, const std::string &name, const char *text)
{
    TypeOnly(list, name, text);
    QTest::keyClick(list.Editor, Qt::Key_Down);
}

inline void PickElement(TfrmEditor &w, int item)
{
    Control<QComboBox>(w, "ComboBoxEx1").setCurrentIndex(item);
    w.ComboBoxEx1Change();
}

} // namespace velkora::test
