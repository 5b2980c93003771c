#pragma once

#include "VornQtGDIPainter.h"
#include "VornQtUIComponentDataSourceBase.h"
#include "VornQtUIComponentMarketTrend.h"

#include <vector>

// A data source of closing prices.
class TestSource : public VornQtUIComponentDataSourceBase
{
    Q_OBJECT
public:
    bool IsValid() const override { return valid; }

    bool valid = true;
    std::vector<double> closes;
};

// A chart in the way the real ones are meant to work: it copies its source's
// series only on a data-change redraw and draws candles, a line and a title from
// that copy; every redraw is recorded.
class TestChart : public VornQtUIComponentMarketTrend
{
    Q_OBJECT
public:
    struct RedrawRecord
    {
        bool full;
        bool dataChange;
        VornQtGDIRect rect;
    };

    explicit TestChart(bool useGraphics, QWidget* parent = nullptr);

    // What IsDataSourceChange answers.
    bool sourceChanged = true;
    std::vector<RedrawRecord> redraws;
    int seriesCopies = 0;
    std::vector<double> series;

    using VornQtUIComponentBase::showSelectionFrame;

protected:
    bool IsDataSourceChange() override { return sourceChanged; }
    void Redraw(VornQtGDIPainter& painter, VornQtGDIRect rect, bool full) override;
};
