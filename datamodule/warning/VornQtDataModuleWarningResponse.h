/*
 * Declares the replies that callers of the codec receive, with read-only getters over private
 * fields. The codec creates one by command, fills it through the virtual FillDataWithData and
 * passes it on as a base pointer. A receiver can tell the kind from GetCmd or the dynamic type,
 * and ToString gives a readable dump. A reply holds its own copies and does not depend on the
 * parsed JSON.
 */
#pragma once

#include "vornqtdatamodulemarket_export.h"

#include <QString>

#include <cstdint>
#include <string>

// Replies of the price-alert server, handed to the quote data center. Each one is
// filled from the codec's internal reply of the same kind.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleWarningResponseBase
{
public:
    VornQtDataModuleWarningResponseBase();
    VornQtDataModuleWarningResponseBase(const VornQtDataModuleWarningResponseBase&);
    // The move operations are spelled out because the declared destructor would keep the compiler
    // from generating them.
    VornQtDataModuleWarningResponseBase(VornQtDataModuleWarningResponseBase&&) noexcept;
    VornQtDataModuleWarningResponseBase& operator=(const VornQtDataModuleWarningResponseBase&);
    VornQtDataModuleWarningResponseBase& operator=(VornQtDataModuleWarningResponseBase&&) noexcept;
    // Virtual because the codec deletes an old reply through a base pointer.
    virtual ~VornQtDataModuleWarningResponseBase();

    // `data` is the codec's internal reply of the same kind.
    virtual void FillDataWithData(void* data);
    virtual QString ToString() const;

    int GetMsgID() const { return m_MsgID; }
    std::string GetCmd() const { return m_Cmd; }

protected:
    // Gives subclasses their way to set the private id and command; each FillDataWithData override
    // calls it first.
    void FillCommonInfo(void* data);

private:
    // Stays -1 until the reply is filled from a non-null internal reply.
    int m_MsgID = -1;
    std::string m_Cmd;
};

// Carries nothing beyond the id and command, so it needs no ToString of its own.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleWarningResponseHeartbeat : public VornQtDataModuleWarningResponseBase
{
public:
    void FillDataWithData(void* data) override;
};

// The server drops this client.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleWarningResponseKick : public VornQtDataModuleWarningResponseBase
{
public:
    void FillDataWithData(void* data) override;
};

// A reply that carries the server's text in "message".
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleWarningResponseMessage : public VornQtDataModuleWarningResponseBase
{
public:
    void FillDataWithData(void* data) override;
    QString ToString() const override;

    std::string GetMessage() const { return m_Message; }

private:
    std::string m_Message;
};

// Adds no members; the separate type is what distinguishes it from an unsubscribe reply, along
// with the command.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleWarningResponseSubscribeWarning
    : public VornQtDataModuleWarningResponseMessage
{
};

class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleWarningResponseUnsubscribeWarning
    : public VornQtDataModuleWarningResponseMessage
{
};

// A triggered price alert.
class VORNQTDATAMODULEMARKET_EXPORT VornQtDataModuleWarningResponsePush : public VornQtDataModuleWarningResponseBase
{
public:
    void FillDataWithData(void* data) override;
    // Appends the alert's fields below the id and command lines of the base.
    QString ToString() const override;

    std::string GetUID() const { return m_UID; }
    std::string GetExchange() const { return m_Exchange; }
    std::string GetMarket() const { return m_Market; }
    std::string GetSymbol() const { return m_Symbol; }
    std::string GetEI() const { return m_EI; }
    std::string GetName() const { return m_Name; }
    // The condition that fired: "ZD", "DD", "ZF" or "DF".
    std::string GetKey() const { return m_Key; }
    double GetValue() const { return m_Value; }
    double GetRealPrice() const { return m_RealPrice; }
    double GetRealRange() const { return m_RealRange; }
    std::string GetFrequency() const { return m_Frequency; }
    std::string GetAction() const { return m_Action; }
    // Milliseconds since 1970.
    int64_t GetTimestamp() const { return m_Timestamp; }

private:
    std::string m_UID;
    std::string m_Exchange;
    std::string m_Market;
    std::string m_Symbol;
    std::string m_EI;
    std::string m_Name;
    std::string m_Key;
    // A 0 in these numbers can also mean that the member was missing from the message or of
    // another type.
    double m_Value = 0.0;
    double m_RealPrice = 0.0;
    double m_RealRange = 0.0;
    std::string m_Frequency;
    std::string m_Action;
    int64_t m_Timestamp = 0;
};
