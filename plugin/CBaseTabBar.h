#pragma once

#include "kestplugin_export.h"

#include <QMap>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;

// A row of exclusive checkable tab buttons with an optional title; reports the
// chosen tab by id, only when it changes. Derived tab bars reach the group, the
// layout and the current id directly: writing the id selects a tab silently.
class KESTPLUGIN_EXPORT CBaseTabBar : public QWidget
{
    Q_OBJECT

public:
    explicit CBaseTabBar(QWidget* parent = nullptr);

    // One checkable button per entry, in ascending id; an id already present is skipped.
    void AddTabs(const QMap<int, QString>& tabs);
    // Appends a label; the bar keeps the last one as its title.
    void AddTitle(const QString& text);
    void ShowTitle();
    void HideTitle();
    void SetTitleObjName(const QString& name);
    void SetTabObjName(const QString& name);
    void ShowAllTab(bool show);
    void SetAlignment(Qt::Alignment alignment);
    void SetContentsMargins(int left, int top, int right, int bottom);
    void SetMargin(int margin);
    void SetSpacing(int spacing);

    // The button of a tab, or null.
    QAbstractButton* TabButton(int id) const;
    int CurrentTab() const { return m_currentId; }
    // Makes the tab current and checks its button without telling anyone.
    void SelectTab(int id);

Q_SIGNALS:
    void SwitchTab(int id);

public Q_SLOTS:
    void OnTabClicked(int id);

protected:
    void paintEvent(QPaintEvent* event) override;

    QLabel* m_title = nullptr;
    QButtonGroup* m_buttonGroup;
    QHBoxLayout* m_layout;
    int m_currentId = -1;
};
