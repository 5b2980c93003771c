/*
 * Shows the IB account's payload as an account caption above a grid of seven name/value pairs. The
 * constructor registers the panel and builds the labels; UpdateUI later reads the record from the
 * kind's current observer and writes the texts. The index into m_values links the two: it decides
 * a pair's caption, its grid cell and the figure written to it.
 */
#include "CIBDetailInfoWnd.h"

#include "AccountValueFormat.h"
#include "AccountPayloads.h"
#include "CAccountObserverCenter.h"
#include "CBaseAccountObserver.h"
#include "CGlobalVar.h"
#include "CUrlCfg.h"
#include "CWebLink.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Registering, unregistering and the payload lookup have to use the same kind, or the panel would
// be refreshed for one kind while showing another.
constexpr int kKind = 2;

} // namespace

CIBDetailInfoWnd::CIBDetailInfoWnd(QWidget* parent) : QWidget(parent)
{
    CAccountObserverCenter::GetInstance()->RegisterPanel(kKind, this);

    auto* main = new QVBoxLayout(this);
    main->setObjectName(QStringLiteral("verLayoutMain"));
    main->setSpacing(10);
    main->setContentsMargins(0, 20, 0, 20);

    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horLayout_1"));
    top->setSpacing(5);
    top->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_account = MakeNamedLabel(this, "accountName");
    m_explain = new QPushButton(this);
    m_explain->setObjectName(QStringLiteral("explain"));
    top->addWidget(m_account);
    top->addWidget(m_explain);
    main->addLayout(top);

    // Name and value columns of two pairs in one grid, so that each value keeps its name's
    // line whatever the fonts of the two.
    auto* figures = new QGridLayout;
    figures->setObjectName(QStringLiteral("horLayout_2"));
    figures->setHorizontalSpacing(100);
    figures->setVerticalSpacing(8);
    // The pairs use columns 0 to 3; the empty column 4 takes the spare width and keeps them
    // together on the left.
    figures->setColumnStretch(4, 1);

    // The order has to match the indexes in UpdateUI: a caption moved here without its figure
    // there would label the wrong amount. The wide spaces stretch the two-character caption
    // towards the width of its neighbours.
    const QString captions[ValueCount] = {
        QStringLiteral("净 资 产："), QStringLiteral("证券市值(多头)："), QStringLiteral("现\u3000\u3000金："),
        QStringLiteral("剩余T+0次数："), QStringLiteral("持仓盈亏："), QStringLiteral("证券市值(空头)："),
        QStringLiteral("购 买 力："),
    };
    for (int i = 0; i < ValueCount; ++i) {
        QLabel* name = MakeNamedLabel(this, "name", captions[i]);
        QLabel* value = MakeNamedLabel(this, "value");
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_values[i] = value;
        // The first four pairs fill columns 0 and 1, the other three columns 2 and 3. For example,
        // i = 5 gives row 1, with its name in column 2 and its value in column 3.
        const bool first = i < 4;
        const int row = first ? i : i - 4;
        const int column = first ? 0 : 2;
        figures->addWidget(value, row, column + 1);
        // The name goes into a nested layout with its button, and that layout takes the grid cell
        // the name alone would have had.
        if (i == 3) {
            // The T+0 caption carries its own explanation button.
            auto* tPlus0 = new QHBoxLayout;
            tPlus0->setObjectName(QStringLiteral("horLayout_4"));
            tPlus0->setSpacing(0);
            tPlus0->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            m_explainTPlus0 = new QPushButton(this);
            m_explainTPlus0->setObjectName(QStringLiteral("explain"));
            tPlus0->addWidget(name);
            tPlus0->addWidget(m_explainTPlus0);
            figures->addLayout(tPlus0, row, column);
        } else {
            figures->addWidget(name, row, column);
        }
    }
    main->addLayout(figures);

    connect(m_explain, &QPushButton::clicked, this,
            [] { CWebLink::OpenInBrowser(CUrlCfg::GetInstance()->GetAccountDepositUrl(), "CIBDetailInfoWnd"); });
    connect(m_explainTPlus0, &QPushButton::clicked, this,
            [] { CWebLink::OpenInBrowser(CUrlCfg::GetInstance()->GetAccountTPlus0Url(), "CIBDetailInfoWnd"); });
    // A colour change brings no new data, so the texts are written again from the record already
    // held.
    connect(CGlobalVar::GetInstance(), &CGlobalVar::changeColorMode, this, &CIBDetailInfoWnd::UpdateUI);
}

CIBDetailInfoWnd::~CIBDetailInfoWnd()
{
    CAccountObserverCenter::GetInstance()->UnregisterPanel(kKind, this);
}

QLabel* CIBDetailInfoWnd::ValueLabel(int number) const
{
    // Numbers count from 1 and the array from 0: 1 gives m_values[0] and 7 gives m_values[6],
    // while 0 and 8 give null.
    return number >= 1 && number <= ValueCount ? m_values[number - 1] : nullptr;
}

void CIBDetailInfoWnd::UpdateUI()
{
    const CBaseAccountObserver* observer = CAccountObserverCenter::GetInstance()->GetObserver(kKind);
    const IBAccountInfo* info = observer ? observer->PayloadAs<IBAccountInfo>() : nullptr;
    // Without an observer, or while it holds another record, the labels keep what they last
    // showed.
    if (!info)
        return;
    m_account->setText(AccountTypeCaption(info->accountType, info->baseCurrencyName));
    SetAccountAmount(m_values[0], info->netAssets);
    SetAccountAmount(m_values[1], info->longMarketValue);
    SetAccountAmount(m_values[2], info->cash);
    // The remaining T+0 count is written as the text received, without the amount formatting of
    // the other figures.
    m_values[3]->setText(info->tPlus0);
    SetAccountAmount(m_values[4], info->positionProfit, true);
    SetAccountAmount(m_values[5], info->shortMarketValue);
    SetAccountAmount(m_values[6], info->buyingPower);
}
