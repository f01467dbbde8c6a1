// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scanlet/shell/SlTreeModel.h"
#include "scanlet/shell/SlTreeView.h"
#include "scanlet/shell/TreeHost.h"

#include <QStringList>

// Records what the tree asks of its frame, one "Call:argument" line per call.
class RecordingTreeHost : public ITreeHost
{
public:
    QStringList calls;

    void SetCurrentFolder(const QString &path) override { calls << QStringLiteral("SetCurrentFolder:") + path; }
    void ShowStatus(const QString &text) override { calls << QStringLiteral("ShowStatus:") + text; }
    void ShowError(const QString &text) override { calls << QStringLiteral("ShowError:") + text; }
    void ClearPathCombo() override { calls << QStringLiteral("ClearPathCombo:"); }
    void FocusListView() override { calls << QStringLiteral("FocusListView:"); }
    void FocusPathCombo() override { calls << QStringLiteral("FocusPathCombo:"); }
    void ListFolder(const QString &path, bool byPath) override
    {
        calls << QStringLiteral("ListFolder:") + path + (byPath ? QStringLiteral(" (by path)") : QString());
    }
    void ListDrives(DriveRoot root) override
    {
        calls << QStringLiteral("ListDrives:") + (root == DriveRoot::Computer ? QStringLiteral("Computer") : QStringLiteral("Network"));
    }
    void ClearList() override { calls << QStringLiteral("ClearList:"); }
    void SetListSelectName(const QString &name) override { calls << QStringLiteral("SetListSelectName:") + name; }
    void FolderChanged(const QString &path) override { calls << QStringLiteral("FolderChanged:") + path; }
    void UpdateListStatus() override { calls << QStringLiteral("UpdateListStatus:"); }

    int Count(const QString &call) const { return int(calls.count(call)); }
    // Calls that begin with prefix ("ShowError:").
    QStringList Calls(const QString &prefix) const
    {
        QStringList found;
        for (const QString &call : calls) {
            if (call.startsWith(prefix))
                found << call;
        }
        return found;
    }
};

// The node showing path, searched among the items read so far; null when there is none.
inline CSlTreeNode *FindNode(const CSlTreeModel &model, const QString &path)
{
    std::vector<CSlTreeNode *> stack{model.Root(DriveRoot::Computer), model.Root(DriveRoot::Network)};
    while (!stack.empty()) {
        CSlTreeNode *node = stack.back();
        stack.pop_back();
        if (node->nKind == CSlTreeNode::KIND_FOLDER && node->strPath == path)
            return node;
        for (const auto &child : node->aChildren)
            stack.push_back(child.get());
    }
    return nullptr;
}

// The labels of the children of the folder node at path, in tree order; {"?"} when the
// node is not there.
inline QStringList ChildNames(const CSlTreeModel &model, const QString &path)
{
    const CSlTreeNode *node = FindNode(model, path);
    if (!node)
        return {QStringLiteral("?")};
    QStringList names;
    for (const auto &child : node->aChildren)
        names << child->strName;
    return names;
}
