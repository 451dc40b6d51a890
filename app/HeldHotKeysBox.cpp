/*
 * Warns in a modal box about hot keys that do not act everywhere.
 */
#include "app/HeldHotKeysBox.h"

#include <QMessageBox>
#include <QStringList>

void ShowHeldHotKeysBox(QWidget* parent, const std::vector<HotKey>& held)
{
    QStringList names;
    for (HotKey key : held)
        names << QString::fromLatin1(HotKeyName(key));
    // The names are joined by 、, so two names A and B read A、B; an empty list leaves the gap
    // blank.
    QMessageBox::warning(parent, QStringLiteral("Subwright"),
                         QStringLiteral(u"快捷键 %1 已被其他程序占用，在其他窗口中按下时不起作用。\n"
                                        u"请关闭占用它的程序后重新启动本软件，或用鼠标点击对应的按钮。")
                             .arg(names.join(QStringLiteral(u"、"))));
}

void ShowFocusOnlyHotKeysBox(QWidget* parent, const QString& reason)
{
    // The reason lands just before a 。, so it should bring no full stop.
    QMessageBox::warning(parent, QStringLiteral("Subwright"),
                         QStringLiteral(u"快捷键 F9、F10、F7、F8 只在本软件的窗口处于活动状态时起作用：%1。\n"
                                        u"在其他窗口中请先切换回本软件，或用鼠标点击对应的按钮。")
                             .arg(reason));
}
