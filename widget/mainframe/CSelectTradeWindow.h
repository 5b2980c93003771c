#pragma once

#include "UserMngReply.h"

#include "kestwidget_export.h"

#include <QWidget>

#include <map>

class CAccountItem;
class CScrollArea;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The dark overlay inside the login dialog that lists the trade accounts of the login
// reply, one row per account kind that has an account number. With two or more rows it
// shows itself and waits for a choice; otherwise it reports the only account, or kind 0
// when there is none, at once.
class KESTWIDGET_EXPORT CSelectTradeWindow : public QWidget
{
    Q_OBJECT

public:
    explicit CSelectTradeWindow(QWidget* parent = nullptr);

    // Lists the accounts of the current login, then shows itself or reports the choice.
    void FillAccounts();

    int GetSelected() const { return m_selected; }
    // The row of an account kind (0 to 3), for the dialog's tests and pictures.
    CAccountItem* Item(int broker) const;

Q_SIGNALS:
    void SigTradeSelected(EmBroker broker);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnSelected(bool on, int broker);
    void Confirm();

    int m_selected = 0;
    std::map<int, CAccountItem*> m_items;
    QVBoxLayout* m_layout;
    CScrollArea* m_list;
    QLabel* m_hintLbe;
    QPushButton* m_confirmBtn;
};
