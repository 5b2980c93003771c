#pragma once

#include "CTitleWnd.h"
#include "kestwidget_export.h"

class QLabel;
class QPushButton;

// Title bar of the brokerage's page windows: an icon and the page's title at the left,
// a refresh button before the window buttons.
class KESTWIDGET_EXPORT CWebPageTitle : public CTitleWnd
{
    Q_OBJECT

public:
    explicit CWebPageTitle(QWidget* parent = nullptr);
    ~CWebPageTitle() override;

    void SetText(const QString& text);
    QString Text() const;

signals:
    void SigRefresh();

private:
    QLabel* m_topIcon;
    QLabel* m_topText;
    QPushButton* m_refreshBtn;
};

// The live window's title bar.
class KESTWIDGET_EXPORT CPCLiveTitle : public CWebPageTitle
{
    Q_OBJECT

public:
    explicit CPCLiveTitle(QWidget* parent = nullptr);
};

// The leaderboard window's title bar.
class KESTWIDGET_EXPORT CPCBullListManTitle : public CWebPageTitle
{
    Q_OBJECT

public:
    explicit CPCBullListManTitle(QWidget* parent = nullptr);
};
