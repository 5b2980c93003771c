#pragma once

#include "kestbase_export.h"

#include <QMetaType>
#include <QObject>
#include <QVector>

// Market kind the GUI is showing; the quote lists store 0 to 3, -1 when none applies.
enum EMarkeType : int
{
    EMarkeType_None = -1,
    EMarkeType_FeaturedUS = 0,
    EMarkeType_FeaturedHK = 1,
    EMarkeType_ChinaConcept = 2,
    EMarkeType_Optional = 3,
};

// One page step. Only pageType and period mean anything to the step manager;
// the other fields belong to the pages that write them.
struct KESTBASE_EXPORT PageConf
{
    int pageType = 0;         // 0 quote lists, 1 stock page, 2 tick detail, 3 multi-period view
    int period = 10;          // 0 minute chart, 1-9 K-line periods, 10 no chart
    int contentType = 2;
    int columnPeriodType = 2;
    int columnType = 3;
    int extra = 5;            // carried unchanged

    friend bool operator==(const PageConf& a, const PageConf& b)
    {
        return a.pageType == b.pageType && a.period == b.period && a.contentType == b.contentType
            && a.columnPeriodType == b.columnPeriodType && a.columnType == b.columnType
            && a.extra == b.extra;
    }
    friend bool operator!=(const PageConf& a, const PageConf& b) { return !(a == b); }
};

Q_DECLARE_METATYPE(PageConf)
Q_DECLARE_METATYPE(EMarkeType)

// Process-wide page history behind the back and forward actions. GUI thread only.
class KESTBASE_EXPORT CStepManager : public QObject
{
    Q_OBJECT

public:
    static CStepManager* GetInstance();

    void GoStep(const PageConf& step);
    void GoBack();
    void GoFurther();
    void GoFirstStep();
    void ResetStep();

    bool CanGoBack();
    bool GetPreStep(PageConf& out);
    const PageConf& GetCurStep();

    EMarkeType GetCurMarket() const;
    void SetCurMarket(EMarkeType market);

signals:
    void Signal_StepChange(const PageConf& step);
    void Signal_Goto_QuoteList(int mainMarket, int subMarket);
    void Signal_Market_Change(EMarkeType type);

private:
    CStepManager();
    ~CStepManager() override;

    QVector<PageConf> m_history;
    PageConf m_curStep;
    EMarkeType m_curMarket = EMarkeType_None;
};
