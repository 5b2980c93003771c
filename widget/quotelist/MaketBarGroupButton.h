#pragma once

#include "kestwidget_export.h"

#include <QPushButton>

class QLabel;

// The header of a watch-list group in the side bar: the market's icon and name, and while
// the group is open its clock followed by the market's trading status.
class KESTWIDGET_EXPORT MaketBarGroupButton : public QPushButton
{
    Q_OBJECT

public:
    explicit MaketBarGroupButton(QWidget* parent = nullptr);

    void setName(const QString& name);
    // "US", "HK", "CN" or "FU": selects the icon through the label's object name.
    void setIcon(const QString& market);
    // The status text shown after the clock from the next setTime on.
    void setInfo(const QString& status);
    void setTime(const QString& time);

    QString infoText() const;

private:
    QLabel* m_icon = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_info = nullptr;
    QString m_status = QStringLiteral("--");
};
