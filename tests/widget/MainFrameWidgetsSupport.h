#pragma once

#include "CBaseTableModel.h"
#include "CBaseTableView.h"
#include "CPathMgr.h"
#include "CUserCache.h"
#include "KestConfig.h"
#include "PictureCheck.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include <functional>
#include <utility>

namespace WidgetTest {

// The configuration's colours from a private user cache, in the colour mode asked for.
// Restores the process's singletons when it goes.
class ColourMode
{
public:
    explicit ColourMode(const QString& mode = QStringLiteral("red_up"))
    {
        CPathMgr::Init(m_dir.filePath(QStringLiteral("home")), m_dir.filePath(QStringLiteral("prog")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("prog")));
        CUserCache::GetInstance()->Reset();
        CUserCache::GetInstance()->Init();
        KestConfig::release();
        KestConfig::getInstance()->Init();
        Set(mode);
    }
    ~ColourMode()
    {
        KestConfig::release();
        CUserCache::GetInstance()->Reset();
        CPathMgr::Reset();
    }
    ColourMode(const ColourMode&) = delete;
    ColourMode& operator=(const ColourMode&) = delete;

    static void Set(const QString& mode) { KestConfig::getInstance()->setColorMode(mode); }

private:
    QTemporaryDir m_dir;
};

// Runs the event loop until the condition holds or the time is up; the condition's last value.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Pixels of the rectangle within the tolerance of the colour (largest channel difference).
inline int CountNear(const QImage& image, const QRect& rect, const QColor& color, int tolerance = 0)
{
    return KestTest::CountColour(image, rect, color, tolerance);
}

// The columns [first, last] that hold a pixel near the colour; (-1, -1) when none does.
inline std::pair<int, int> ColumnsNear(const QImage& image, const QRect& rect, const QColor& color, int tolerance = 0)
{
    int first = -1;
    int last = -1;
    for (int x = rect.left(); x <= rect.right(); ++x) {
        if (CountNear(image, QRect(x, rect.top(), 1, rect.height()), color, tolerance) > 0) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

// A concrete table as the pages build them: a capacity, a base model over the view's rows
// with the given headers, and rows added by the test.
class TestTable : public CBaseTableView
{
public:
    explicit TestTable(const QStringList& headers, int capacity = 0, QWidget* parent = nullptr)
        : CBaseTableView(parent)
    {
        m_nCapacity = capacity;
        auto* model = new CBaseTableModel;
        model->m_headerList = headers;
        model->m_pRowData = m_pRowList.get();
        m_pModel = model;
        setModel(model);
    }

    CBaseTableModel* Model() const { return static_cast<CBaseTableModel*>(m_pModel.data()); }
    TableRowList& Rows() { return *m_pRowList; }
    // The test sets its capacity itself.
    void SetType(int) override {}

    // A row of cells (text, colour role); the table owns them.
    void AddRow(const QList<std::pair<QString, int>>& cells)
    {
        TableRow row;
        for (const auto& [text, color] : cells)
            row.append(new TableCell{text, color});
        m_pRowList->append(row);
    }

    void SetColumnDelegate(int column, std::shared_ptr<CCommonDelegate> delegate)
    {
        setItemDelegateForColumn(column, delegate.get());
        m_delegates[column] = std::move(delegate);
    }

    void SetDecoration(int column, const Decoration& decoration)
    {
        QList<Decoration*>& list = Model()->m_decorations;
        while (list.size() <= column)
            list.append(new Decoration);
        *list[column] = decoration;
    }
};

} // namespace WidgetTest
