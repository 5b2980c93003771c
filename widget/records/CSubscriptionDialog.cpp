/*
 * Wraps the application form in a popup and leads from it to the confirmation. The form's signals
 * drive the confirm button and the dialog's height, and SltSureBtnClicked collects the form's
 * data, closes this popup and opens the next one.
 */
#include "CSubscriptionDialog.h"

#include "CSubscribeConfirmDialog.h"
#include "CSubscriptionDetailWindow.h"
#include "NoticeSupport.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kResizeDelayMs = 50;

} // namespace

CSubscriptionDialog::CSubscriptionDialog(QWidget* parent) : BasePopupWnd(parent, true)
{
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(30, 15, 30, 15);
    layout->setSpacing(0);
    m_form = new CSubscriptionDetailWindow(content);
    layout->addWidget(m_form);
    addMidWidget(content);
    setTitleWnd(QStringLiteral("认购申请"));
    setBtnText({QStringLiteral("提交申请")});
    setWindowFlags(windowFlags() | Qt::Tool);
    connect(m_form, &CSubscriptionDetailWindow::SigEnableSureBtn, this, &BasePopupWnd::setSureBtnState);
    connect(m_form, &CSubscriptionDetailWindow::SigResize, this, [this] {
        // The delay gives the layout time to take in rows just shown or hidden before the size
        // hint is read.
        QTimer::singleShot(kResizeDelayMs, this, [this] { setFixedHeight(sizeHint().height()); });
    });
}

void CSubscriptionDialog::SetSubscribeInfo(const std::string& symbol, const std::string& exchange)
{
    m_form->SetSubscribeInfo(symbol, exchange);
}

void CSubscriptionDialog::SltSureBtnClicked()
{
    SubscribeConfirmInfo info;
    // Without a payable choice the dialog stays open.
    if (!m_form->FillConfirmInfo(info))
        return;
    // The confirmation takes the form's place: a popup of the same page, so that it goes with
    // the page too.
    auto* confirm = new CSubscribeConfirmDialog(parentWidget());
    // The data is passed on before close(), so the confirmation does not depend on this form
    // afterwards.
    confirm->SetConfirmInfo(info);
    close();
    KestNotice::ShowModal(confirm);
}
