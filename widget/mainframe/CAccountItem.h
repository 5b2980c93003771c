#pragma once

#include "kestwidget_export.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QRadioButton;
class QVBoxLayout;

// One trade account of the account selection: broker, account type and number, and a
// radio button. A selected row cannot be turned off by a click; only selecting another
// row (SetSelected(false)) does that. "_selected" mirrors the state for the style sheet.
class KESTWIDGET_EXPORT CAccountItem : public QWidget
{
    Q_OBJECT

public:
    explicit CAccountItem(int broker, QWidget* parent = nullptr);

    void SetTexts(const QString& broker, const QString& accountType, const QString& accountNumber);
    void SetSelected(bool selected);
    bool IsSelected() const;
    int GetBroker() const { return m_broker; }

Q_SIGNALS:
    void SigSelected(bool on, int broker);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnToggled(bool on);

    QHBoxLayout* m_horizontalLayout;
    QLabel* m_brokerLbe;
    QVBoxLayout* m_verLayout;
    QLabel* m_chnLbe;
    QLabel* m_engLbe;
    QRadioButton* m_radioBtn;
    int m_broker;
};
