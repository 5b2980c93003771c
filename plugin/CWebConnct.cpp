/*
 * Receives commands from page scripts and emits the matching signal. A command passes two gates in
 * callback: it must be complete, and the bound page must be first party at that moment. The
 * signals carry the parsed fields unchanged, so acting on them is left to the receivers.
 */
#include "CWebConnct.h"

#include "CConfiguredHosts.h"
#include "CWebCommand.h"
#include "PluginLog.h"

#include <QDebug>
#include <QWebEnginePage>

CWebConnct::CWebConnct(QObject* parent)
    : QObject(parent)
{
}

void CWebConnct::BindPage(QWebEnginePage* page)
{
    // The QPointer does not own the page and becomes null when the page is destroyed.
    m_page = page;
}

void CWebConnct::callback(QString str)
{
    const CWebCommand command = CWebCommand::Parse(str);
    // The page's text may carry addresses with tokens: only the type is logged.
    qCDebug(lcKestPlugin, "------callback type=%d", command.type);
    if (!command.complete)
        return;

    // The address is read for each command, because the page may have navigated since it was
    // bound.
    const QUrl page = m_page ? m_page->url() : QUrl();
    if (!CConfiguredHosts::FromConfig().IsFirstParty(page)) {
        // Scheme and host are enough for the log; path and query are left out.
        qWarning().noquote() << "CWebConnct: command" << command.type << "ignored, the page is not first party:"
                             << (page.isEmpty() ? QStringLiteral("(none)") : page.scheme() + QStringLiteral("://") + page.host());
        return;
    }

    switch (command.type) {
    case CWebCommand::OpenUrl:
        emit Signal_Url_Change(command.url);
        break;
    case CWebCommand::OpenPdf:
        emit Signal_Open_Pdf_File(command.url);
        break;
    case CWebCommand::LoginResult:
        emit Signal_Login_Result(command.loginResult);
        break;
    case CWebCommand::BullListManQuote:
        emit Signal_BullListManQuote(command.market, command.symbol);
        break;
    case CWebCommand::BullListManAddOrder:
        emit Signal_BullListManAddOrder(command.market, command.symbol, command.futureType);
        break;
    default:
        break;
    }
}
