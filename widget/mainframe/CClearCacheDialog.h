#pragma once

#include "BasePopupWnd.h"
#include "kestwidget_export.h"

class QVBoxLayout;

// "清除本地缓存": sure has the quote data center drop its local history cache, so that
// history comes from the network again; the close button leaves the cache alone.
class KESTWIDGET_EXPORT CClearCacheDialog : public BasePopupWnd
{
    Q_OBJECT

public:
    explicit CClearCacheDialog(QWidget* parent = nullptr);
    ~CClearCacheDialog() override;

public slots:
    void SltSureBtnClicked() override;

private:
    QVBoxLayout* m_layout;
};
