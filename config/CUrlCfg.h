#pragma once

#include "kestconfig_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// Addresses of the web pages the client opens, read from "urlcfg.json" in the
// configuration directory. There are no built-in addresses.
class KESTCONFIG_EXPORT CUrlCfg
{
public:
    static CUrlCfg* GetInstance();

    CUrlCfg(const CUrlCfg& other);
    CUrlCfg& operator=(const CUrlCfg& other);

    void Init();
    // Only the pages the file names change; the others keep what they held.
    void LoadCfgFromFile();
    // The same over the file's content.
    void LoadCfgFromData(const QByteArray& json);

    const QString& GetRegisterUrl() const { return m_urls[Register]; }
    const QString& GetForgetPassworUrl() const { return m_urls[ForgetPassword]; }
    const QString& GetStockBaseInUrl() const { return m_urls[StockBaseInfo]; }
    const QString& GetStockMainInfo() const { return m_urls[StockMainInfo]; }
    const QString& GetStockFinance() const { return m_urls[StockFinance]; }
    const QString& GetComplain() const { return m_urls[Complain]; }
    const QString& GetStockDetailNews() const { return m_urls[StockDetailNews]; }
    const QString& GetStockDetailBoard() const { return m_urls[StockDetailBoard]; }
    const QString& GetCustomServiceUrl() const { return m_urls[CustomService]; }
    const QString& GetSupportUrl() const { return m_urls[Support]; }
    const QString& GetWebsiteUrl() const { return m_urls[Website]; }
    const QString& GetDownloadUrl() const { return m_urls[Download]; }
    const QString& GetTransferLoginUrl() const { return m_urls[TransferLogin]; }
    const QString& GetTransferInUrl() const { return m_urls[TransferIn]; }
    const QString& GetTransferOutUrl() const { return m_urls[TransferOut]; }
    const QString& GetAccountSafeGradeUrl() const { return m_urls[AccountSafeGrade]; }
    const QString& GetAccountDepositUrl() const { return m_urls[AccountDeposit]; }
    const QString& GetAccountTPlus0Url() const { return m_urls[AccountTPlus0]; }
    const QString& GetAccountCashUrl() const { return m_urls[AccountCash]; }
    const QString& GetDisclaimerUrl() const { return m_urls[Disclaimer]; }
    const QString& GetSaxoLoginUrl() const { return m_urls[SaxoLogin]; }
    const QString& GetSaxoResetLoginUrl() const { return m_urls[SaxoResetLogin]; }
    const QString& GetCFDUrl() const { return m_urls[CFD]; }
    const QString& GetSMAccountSafeGradeUrl() const { return m_urls[SMAccountSafeGrade]; }
    const QString& GetStopProfitLoss() const { return m_urls[StopProfitLoss]; }
    const QString& GetPCBullListMan() const { return m_urls[PCBullListMan]; }
    const QString& GetPCLive() const { return m_urls[PCLive]; }
    // Base address of the account-opening pages ("/saxo/" and its query follow).
    const QString& GetOpenAccountUrl() const { return m_urls[OpenAccount]; }

    // Every page address the table holds (empty ones left out), in key order.
    QStringList GetAllUrls() const;

private:
    // In the order of the keys in urlcfg.json's table.
    enum Page
    {
        Register,
        ForgetPassword,
        StockBaseInfo,
        StockMainInfo,
        StockFinance,
        Complain,
        StockDetailNews,
        StockDetailBoard,
        CustomService,
        Support,
        Website,
        Download,
        TransferLogin,
        TransferIn,
        TransferOut,
        AccountSafeGrade,
        AccountDeposit,
        AccountTPlus0,
        AccountCash,
        Disclaimer,
        SaxoLogin,
        SaxoResetLogin,
        CFD,
        SMAccountSafeGrade,
        StopProfitLoss,
        PCBullListMan,
        PCLive,
        OpenAccount,
        PageCount
    };

    CUrlCfg();
    ~CUrlCfg();

    std::array<QString, PageCount> m_urls;
};
