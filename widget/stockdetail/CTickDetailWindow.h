#pragma once

#include "CBaseLayout.h"
#include "CUIInterface.h"
#include "LayoutTypes.h"
#include "kestwidget_export.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <memory>

class CStaticShowInfo;
class CStockShowInfo;
class CTickDetailDataHandler;
class CTickDetailTableView;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The tick-detail page of the main window's centre area: a title bar with the shown
// instrument's name and code, and four tick tables side by side that read as one long
// column. Up/PageUp and Down/PageDown page through the ticks; the page's data handler
// keeps the ticks and fetches earlier or later ones.
class KESTWIDGET_EXPORT CTickDetailWindow : public QWidget, public CUIInterface,
                                            public CBaseLayout<ETickDetailLayout, 5>
{
    Q_OBJECT

public:
    static constexpr int kTitleHeight = 30;

    // The tables take their rows from the height of `area` (the main window's centre area);
    // without one, from the height of the widget the page sits in.
    explicit CTickDetailWindow(QWidget* parent = nullptr, QWidget* area = nullptr);
    ~CTickDetailWindow() override;

    void UpdateUI() override {}

    // Called whenever the centre area changes: true while this page is shown.
    void SetActive(bool active);
    // Called on every resize of the main window: the tables take the area's height anew.
    void AdjustTables();

    void ShowNameFromStatic(const CStaticShowInfo& info);
    void ShowNameFromStockDetail(const CStockShowInfo& info);

    CTickDetailDataHandler* Handler() const { return m_handler.get(); }
    // Table 1 to 4, left to right; null for any other id.
    CTickDetailTableView* Table(int id) const { return m_tables.value(id, nullptr); }

public slots:
    void SltRefresh(int id);
    void SltUpdateInstrumentType(int type);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reLayout() override;
    void FitTables();

    std::unique_ptr<CTickDetailDataHandler> m_handler;
    QVBoxLayout* m_vLayout = nullptr;
    QHBoxLayout* m_tablesLayout = nullptr;
    QWidget* m_title = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_codeLabel = nullptr;
    QPointer<QWidget> m_area;
    QMap<int, CTickDetailTableView*> m_tables; // children of the page
    int m_type = 1;
};
