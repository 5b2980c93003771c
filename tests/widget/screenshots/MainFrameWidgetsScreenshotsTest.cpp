#include "BaseBombBox.h"
#include "CBaseItemDelegate.h"
#include "CBaseTextEdit.h"
#include "CButtonFactory.h"
#include "CSelectableTableModel.h"
#include "CStyleConfig.h"
#include "CStyleSheet.h"
#include "CToast.h"
#include "CTradeTableView.h"
#include "CVolumeDelegate.h"
#include "EmptyPrompt.h"
#include "FrameTestSupport.h"
#include "IconLabel.h"
#include "MainFrameWidgetsSupport.h"
#include "OrderPrompt.h"
#include "Screenshot.h"
#include "ServiceWarn.h"
#include "StepMessageBase.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

namespace {

using WidgetTest::TestTable;

// Pictures of the main states under the default skin, for review by eye.
class MainFrameWidgetsScreenshots : public ::testing::Test
{
protected:
    void SetUp() override { CStyleSheet::GetInstance()->SetStyle(EStyleSheet_Default); }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    static void Save(QWidget* widget, const char* name)
    {
        widget->show();
        QApplication::processEvents();
        EXPECT_FALSE(KestTest::SaveScreenshot(widget, QStringLiteral("widget"), QLatin1String(name)).isEmpty()) << name;
    }

    // A translucent window drawn on the dark page it would float over.
    static void SaveOver(QWidget* window, const char* name, int margin = 24)
    {
        window->show();
        QApplication::processEvents();
        QImage picture(window->size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32);
        picture.fill(QColor(0x0D, 0x0E, 0x14));
        QPainter painter(&picture);
        painter.drawPixmap(margin, margin, window->grab());
        painter.end();
        EXPECT_FALSE(KestTest::SaveScreenshot(picture, QStringLiteral("widget"), QLatin1String(name)).isEmpty()) << name;
    }

    static QWidget* Page(QWidget* parent = nullptr)
    {
        auto* page = new QWidget(parent);
        page->setAttribute(Qt::WA_StyledBackground);
        page->setStyleSheet(QStringLiteral("background-color: #0D0E14;"));
        return page;
    }

    WidgetTest::ColourMode m_mode;
};

// The tick list of the stock page: time and price painted by the common delegate, the
// volume with its direction arrow.
std::unique_ptr<TestTable> TickTable()
{
    auto table = std::make_unique<TestTable>(
        QStringList{QStringLiteral("时间"), QStringLiteral("价格"), QStringLiteral("成交量")}, 10);
    const char* names[3] = {"tickTime", "tickPrice", "tickVolume"};
    for (int column = 0; column < 3; ++column) {
        std::shared_ptr<CCommonDelegate> delegate;
        if (column == 2)
            delegate = std::make_shared<CVolumeDelegate>();
        else
            delegate = std::make_shared<CCommonDelegate>();
        delegate->SetObjectName(QLatin1String(names[column]));
        delegate->SetProperty(QStringLiteral("systemMode"), QStringLiteral("WIN"));
        table->SetColumnDelegate(column, delegate);
    }
    table->SetDecoration(0, Decoration{});
    table->SetDecoration(1, Decoration{});
    table->SetDecoration(2, Decoration{Qt::AlignRight | Qt::AlignVCenter, 8, true});
    const struct
    {
        const char* time;
        const char* price;
        int priceRole;
        const char* volume;
        int direction;
    } ticks[] = {
        {"09:41:02", "388.20", 1, "1200", 1},  {"09:41:02", "388.00", 2, "300", 2},
        {"09:41:03", "388.00", 2, "2.1万", 2}, {"09:41:05", "388.20", 1, "500", 1},
        {"09:41:05", "388.20", 1, "100", 0},   {"09:41:06", "388.40", 1, "35.6万", 1},
        {"09:41:08", "388.40", 1, "800", 0},   {"09:41:09", "388.20", 1, "--", 1},
        {"09:41:11", "387.80", 2, "4600", 2},  {"09:41:12", "387.60", 0, "1.5万", 2},
    };
    for (const auto& tick : ticks)
        table->AddRow({{QString::fromUtf8(tick.time), 0},
                       {QString::fromUtf8(tick.price), tick.priceRole},
                       {QString::fromUtf8(tick.volume), tick.direction}});
    table->ShowHorizontalHeader(true);
    table->SetFixedHeightByRows(10);
    table->UpdateUI();
    EXPECT_TRUE(table->IsFull());
    return table;
}

// The order book of one side: level, price and volume, prices coloured against the close.
std::unique_ptr<TestTable> OrderBook()
{
    auto table = std::make_unique<TestTable>(
        QStringList{QStringLiteral("档位"), QStringLiteral("价格"), QStringLiteral("数量")}, 10);
    for (int column = 0; column < 3; ++column) {
        auto delegate = std::make_shared<CCommonDelegate>();
        delegate->SetProperty(QStringLiteral("systemMode"), QStringLiteral("WIN"));
        table->SetColumnDelegate(column, delegate);
    }
    const char* levels[10] = {"卖五", "卖四", "卖三", "卖二", "卖一", "买一", "买二", "买三", "买四", "买五"};
    const char* prices[10] = {"389.20", "389.00", "388.80", "388.60", "388.40",
                              "388.20", "388.00", "387.80", "387.60", "387.40"};
    const char* volumes[10] = {"3.2万", "8600", "1.1万", "4200", "900", "2300", "1.8万", "7500", "--", "6.4万"};
    for (int level = 0; level < 10; ++level)
        table->AddRow({{QString::fromUtf8(levels[level]), 0},
                       {QString::fromUtf8(prices[level]), level < 6 ? 1 : (level == 9 ? 0 : 2)},
                       {QString::fromUtf8(volumes[level]), 0}});
    table->UpdateUI();
    table->ShowHorizontalHeader(true);
    table->SetFixedHeightByRows(0);
    return table;
}

TEST_F(MainFrameWidgetsScreenshots, FilledTablesInBothColourModes)
{
    for (const char* mode : {"red_up", "green_up"}) {
        WidgetTest::ColourMode::Set(QLatin1String(mode));
        std::unique_ptr<QWidget> page(Page());
        auto* row = new QHBoxLayout(page.get());
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(16);
        std::unique_ptr<TestTable> book = OrderBook();
        std::unique_ptr<TestTable> ticks = TickTable();
        row->addWidget(book.release(), 0, Qt::AlignTop);
        row->addWidget(ticks.release(), 0, Qt::AlignTop);
        page->resize(520, 260);
        Save(page.get(), mode == QLatin1String("red_up") ? "table_filled_red_up" : "table_filled_green_up");
    }
}

// Paints the cell background from the model (role 8), then the cell as the common delegate.
class SelectableDelegate : public CCommonDelegate
{
public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QColor background = index.data(Qt::BackgroundRole).value<QColor>();
        if (background.isValid())
            painter->fillRect(option.rect, background);
        CCommonDelegate::paint(painter, option, index);
    }
};

class SelectableTable : public CBaseTableView
{
public:
    SelectableTable()
    {
        auto* model = new CSelectableTableModel;
        model->m_headerList = QStringList{QStringLiteral("档位"), QStringLiteral("价格"), QStringLiteral("数量")};
        model->m_pRowData = m_pRowList.get();
        m_pModel = model;
        setModel(model);
        m_nCapacity = 5;
        for (int column = 0; column < 3; ++column) {
            auto delegate = std::make_shared<SelectableDelegate>();
            delegate->SetProperty(QStringLiteral("systemMode"), QStringLiteral("WIN"));
            setItemDelegateForColumn(column, delegate.get());
            m_delegates[column] = delegate;
        }
        const char* levels[5] = {"买一", "买二", "买三", "买四", "买五"};
        const char* prices[5] = {"388.20", "388.00", "387.80", "387.60", "387.40"};
        for (int level = 0; level < 5; ++level)
            m_pRowList->append({new TableCell{QString::fromUtf8(levels[level]), 0},
                                new TableCell{QString::fromUtf8(prices[level]), 2},
                                new TableCell{QStringLiteral("%1").arg(1200 * (level + 1)), 0}});
        SetRowHeight(24);
        ShowHorizontalHeader(false);
        SetFixedHeightByRows(5);
        UpdateUI();
    }
    CSelectableTableModel* Model() const { return static_cast<CSelectableTableModel*>(m_pModel.data()); }
};

TEST_F(MainFrameWidgetsScreenshots, SelectedPriceCell)
{
    std::unique_ptr<QWidget> page(Page());
    auto* column = new QVBoxLayout(page.get());
    column->setContentsMargins(12, 12, 12, 12);
    auto* table = new SelectableTable;
    column->addWidget(table);
    const CStyleConfig* style = CStyleConfig::GetInstance();
    table->Model()->SetSelection(table->Model()->index(1, 1), style->TableRowHover(), style->TableCellPressed());
    page->resize(300, 150);
    Save(page.get(), "table_selected_cell");
}

// Paints the hovered row in the holder's hover colour.
class HoverDelegate : public CBaseItemDelegate
{
public:
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.row() == m_nHoverRow)
            painter->fillRect(option.rect, CStyleConfig::GetInstance()->TableRowHover());
        QStyleOptionViewItem plain(option);
        plain.palette.setColor(QPalette::Text, CStyleConfig::GetInstance()->TableFontColor());
        CBaseItemDelegate::paint(painter, plain, index);
    }
};

TEST_F(MainFrameWidgetsScreenshots, RecordTableWithHoveredRow)
{
    QStandardItemModel records(0, 6);
    records.setHorizontalHeaderLabels({QStringLiteral("时间"), QStringLiteral("代码"), QStringLiteral("名称"),
                                       QStringLiteral("方向"), QStringLiteral("价格"), QStringLiteral("状态")});
    const QStringList rows[] = {
        {"09:31:05", "00700", "腾讯控股", "买入", "388.20", "全部成交"},
        {"09:45:17", "09988", "阿里巴巴-W", "卖出", "82.35", "已撤单"},
        {"10:02:44", "AAPL", "苹果", "买入", "189.72", "部分成交"},
        {"10:15:09", "03690", "美团-W", "买入", "121.40", "等待成交"},
        {"10:30:51", "TSLA", "特斯拉", "卖出", "247.10", "全部成交"},
    };
    for (const QStringList& row : rows) {
        QList<QStandardItem*> items;
        for (const QString& text : row)
            items.append(new QStandardItem(text));
        records.appendRow(items);
    }
    QWidget window;
    window.setStyleSheet(QStringLiteral("background-color: #1D2228;"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(12, 0, 12, 0); // a record page's side margins
    auto* table = new CTradeTableView;
    layout->addWidget(table);
    HoverDelegate delegate;
    table->setModel(&records);
    table->setItemDelegate(&delegate);
    table->SetHoverHelper(&delegate);
    table->verticalHeader()->setDefaultSectionSize(30);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < 5; ++column)
        table->setColumnWidth(column, 86);
    window.resize(560, 210);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect cell = table->visualRect(records.index(2, 2));
    WidgetTest::MoveCursor(&window, table->viewport()->mapToGlobal(cell.center()));
    ASSERT_EQ(delegate.GetHoverRow(), 2);
    Save(&window, "trade_table_hover");
}

TEST_F(MainFrameWidgetsScreenshots, Toasts)
{
    const CStyleConfig* style = CStyleConfig::GetInstance();
    CToast* success = new CToast;
    success->SetIcon(style->IconToastSuccess());
    success->SetText(QStringLiteral("添加自选成功"));
    SaveOver(success, "toast_success");
    success->close();

    CToast* failure = new CToast;
    failure->SetIcon(style->IconToastFail());
    failure->SetText(QStringLiteral("撤单失败：订单已成交"));
    SaveOver(failure, "toast_fail");
    failure->close();
}

TEST_F(MainFrameWidgetsScreenshots, IconLabelInAForm)
{
    std::unique_ptr<QWidget> page(Page());
    page->resize(320, 110);
    auto* caption = new QLabel(QStringLiteral("委托数量"), page.get());
    caption->setStyleSheet(QStringLiteral("color: #A6ADB8; font-size: 13px; background: transparent;"));
    caption->move(16, 16);
    auto* notice = new IconLabel(page.get());
    notice->SetIcon(QStringLiteral(":/skin/default/img/notice/warn.png"));
    notice->SetText(QStringLiteral("数量须为每手股数（100股）的整数倍"));
    notice->move(16, 48);
    notice->ShowFor(5);
    Save(page.get(), "icon_label");
}

TEST_F(MainFrameWidgetsScreenshots, OrderPromptWithLongText)
{
    OrderPrompt prompt;
    prompt.SetIcon(CStyleConfig::GetInstance()->IconToastSuccess());
    prompt.SetText(QStringLiteral("委托已提交。当前为非交易时段，订单将在下一个交易日开盘后进入市场撮合。"));
    prompt.ShowFor(5);
    SaveOver(&prompt, "order_prompt");
}

TEST_F(MainFrameWidgetsScreenshots, EmptyTablePlaceholder)
{
    std::unique_ptr<QWidget> page(Page());
    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* prompt = new EmptyPrompt;
    prompt->SetText(QStringLiteral("暂无持仓"));
    layout->addWidget(prompt);
    page->resize(400, 300);
    Save(page.get(), "empty_prompt");
}

TEST_F(MainFrameWidgetsScreenshots, ServiceWarnWindow)
{
    ServiceWarn warn;
    warn.findChild<QLabel*>(QStringLiteral("titlelabel"))->setText(QStringLiteral("服务提醒"));
    warn.findChild<QLabel*>(QStringLiteral("warninglable"))->setText(QStringLiteral("在线客服服务时间：交易日 9:00-18:00"));
    warn.findChild<QPushButton*>(QStringLiteral("OkBtn"))->setText(QStringLiteral("我知道了"));
    Save(&warn, "service_warn");
}

QLayout* OrderDetails()
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(24, 16, 24, 16);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);
    const char* rows[][2] = {{"股票", "腾讯控股 00700"}, {"方向", "买入"}, {"价格", "388.20 HKD"},
                             {"数量", "100 股"},         {"金额", "38,820.00 HKD"}};
    int row = 0;
    for (const auto& [caption, value] : rows) {
        auto* name = new QLabel(QString::fromUtf8(caption));
        name->setStyleSheet(QStringLiteral("color: #6E7785; font-size: 13px;"));
        auto* text = new QLabel(QString::fromUtf8(value));
        text->setStyleSheet(QStringLiteral("color: #F7FBFF; font-size: 13px;"));
        grid->addWidget(name, row, 0);
        grid->addWidget(text, row++, 1);
    }
    return grid;
}

TEST_F(MainFrameWidgetsScreenshots, BombBoxWithAndWithoutBottom)
{
    for (const bool bottom : {true, false}) {
        BaseBombBox box(nullptr, bottom);
        box.SetTitle(bottom ? QStringLiteral("委托确认") : QStringLiteral("订单详情"));
        box.SetMiddleLayout(OrderDetails());
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(16, 10, 16, 10);
        buttons->addStretch();
        QPushButton* ok = CButtonFactory::GetInstance()->CreateButton(2, 72, 28);
        ok->setText(QStringLiteral("确认下单"));
        QPushButton* cancel = CButtonFactory::GetInstance()->CreateButton(3, 72, 28);
        cancel->setText(QStringLiteral("取消"));
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        box.SetBottomLayout(buttons);
        box.setMinimumWidth(300);
        Save(&box, bottom ? "bomb_box" : "bomb_box_no_bottom");
    }
}

TEST_F(MainFrameWidgetsScreenshots, StepMessagePage)
{
    auto* wizard = new StepMessageBase;
    wizard->SetTitle(QStringLiteral("设置交易密码"));
    QWidget* page = wizard->GetPage(0);
    auto* form = new QGridLayout(page);
    form->setContentsMargins(40, 30, 40, 30);
    form->setVerticalSpacing(14);
    const char* captions[2] = {"交易密码", "确认密码"};
    for (int row = 0; row < 2; ++row) {
        auto* caption = new QLabel(QString::fromUtf8(captions[row]));
        caption->setStyleSheet(QStringLiteral("color: #A6ADB8; font-size: 13px;"));
        auto* field = new QLineEdit;
        field->setEchoMode(QLineEdit::Password);
        field->setPlaceholderText(QStringLiteral("请输入6位数字"));
        // A sheet's colour also paints the placeholder, so the colours go through the palette.
        QPalette colours = field->palette();
        colours.setColor(QPalette::Text, QColor(0xF7, 0xFB, 0xFF));
        colours.setColor(QPalette::PlaceholderText, QColor(0x6E, 0x77, 0x85));
        field->setPalette(colours);
        field->setStyleSheet(QStringLiteral("background: #14161D; border: 1px solid #404C59; "
                                            "padding: 5px; font-size: 13px;"));
        if (row == 0)
            field->setText(QStringLiteral("123456"));
        form->addWidget(caption, row, 0);
        form->addWidget(field, row, 1);
    }
    wizard->GetPage(1);
    wizard->SetBtnText(QStringLiteral("下一步"));
    wizard->SetCurrentPage(0, true);
    wizard->resize(392, 240);
    Save(wizard, "step_message");
    wizard->close();
}

TEST_F(MainFrameWidgetsScreenshots, StyledButtonsAndTextBlock)
{
    std::unique_ptr<QWidget> page(Page());
    page->setStyleSheet(QStringLiteral("QWidget#page { background-color: #1D2228; }"));
    page->setObjectName(QStringLiteral("page"));
    auto* column = new QVBoxLayout(page.get());
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    CButtonFactory* factory = CButtonFactory::GetInstance();
    const struct
    {
        int type;
        const char* text;
        const char* colorMode;
        int width;
    } buttons[] = {{0, "买入", "red_up", 64},  {1, "卖出", "green_up", 64}, {2, "查询", nullptr, 60},
                   {3, "取消", nullptr, 60},   {4, "1/2", nullptr, 36},     {4, "全仓", nullptr, 36}};
    for (const auto& spec : buttons) {
        QPushButton* button = factory->CreateButton(spec.type, spec.width, 24);
        button->setText(QString::fromUtf8(spec.text));
        if (spec.colorMode)
            button->setProperty("colorMode", QLatin1String(spec.colorMode));
        row->addWidget(button);
    }
    row->addStretch();
    column->addLayout(row);
    auto* text = new CBaseTextEdit;
    column->addWidget(text);
    column->addStretch();
    page->resize(420, 200);
    page->show();
    text->SetTextBlockFormat(QStringLiteral("1. 新增港股暗盘交易\n2. 优化行情刷新速度，降低延迟\n3. 修复已知问题"), 0, 6);
    Save(page.get(), "buttons_and_text_block");
}

} // namespace
