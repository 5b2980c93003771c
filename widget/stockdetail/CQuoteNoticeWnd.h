#pragma once

#include "VornQtQuoteDataCenterCommonInfo.h"
#include "kestwidget_export.h"

#include <QWidget>

class CRequestObj;
class CStockShowInfo;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The handicap panel's one-line notice strip: the first notice the back end attaches to
// the shown instrument's stock details, as plain text. Hidden while there is none.
class KESTWIDGET_EXPORT CQuoteNoticeWnd : public QWidget
{
    Q_OBJECT
public:
    // Follows the stock details of `source`, by default the quote center's shared handicap
    // object.
    explicit CQuoteNoticeWnd(QWidget* parent = nullptr, CRequestObj* source = nullptr);
    ~CQuoteNoticeWnd() override;

    QLabel* Notice() const { return m_notice; }

private Q_SLOTS:
    void sltStockDetail(CStockShowInfo* pShowInfo, const VornQtQuoteDataCenterCommonInfo& commonInfo);

private:
    QHBoxLayout* m_layout = nullptr;
    QPushButton* m_icon = nullptr;
    QLabel* m_notice = nullptr;
};
