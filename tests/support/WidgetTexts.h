// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabBar>
#include <QWidget>

// What a user or an assistive tool reads in a window: titles, widget texts, tool tips, status
// tips, accessible names, the texts of every action (menus, toolbars) and of fixed combo items.
inline QStringList WindowTexts(QWidget *root)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    QStringList texts;
    for (QWidget *w : widgets) {
        texts << w->windowTitle() << w->toolTip() << w->statusTip() << w->accessibleName()
              << w->accessibleDescription();
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        else if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            texts << box->title();
        else if (auto *combo = qobject_cast<QComboBox *>(w); combo && !combo->isEditable())
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        else if (auto *tabs = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
    }
    for (QAction *action : root->findChildren<QAction *>())
        texts << action->text() << action->iconText() << action->toolTip() << action->statusTip();
    texts.removeAll(QString());
    return texts;
}

// The texts of texts that hold Japanese (kana, kanji, full- and half-width forms).
inline QStringList JapaneseAmong(const QStringList &texts)
{
    static const QRegularExpression japanese(QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    QStringList found;
    for (const QString &text : texts)
        if (text.contains(japanese))
            found << text;
    return found;
}

// The name an assistive tool reads for w.
inline QString AccessibleName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Every control of root a user can reach (by Tab, or a button of any kind) that an assistive
// tool would read without a name, or with a tab or a key name in it: "objectName: name".
// Qt's own parts (a combo's editor, a tab bar's scroll arrows, "qt_" helpers) are left out.
inline QStringList UnnamedControls(QWidget *root)
{
    static const QRegularExpression keyName(
        QStringLiteral("\\t|\\b(F\\d+|Ctrl\\+|Alt\\+|Shift\\+|Del|BS|Backspace)\\b"));
    QStringList faults;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root) || w->objectName().startsWith(QStringLiteral("qt_"))
            || qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QTabBar *>(w->parentWidget()))
            continue;
        const bool reachable = (w->focusPolicy() & Qt::TabFocus) || qobject_cast<QAbstractButton *>(w);
        if (!reachable)
            continue;
        const QString name = AccessibleName(w);
        if (name.trimmed().isEmpty() || name.contains(keyName))
            faults << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() + QStringLiteral(": ") + name;
    }
    return faults;
}
