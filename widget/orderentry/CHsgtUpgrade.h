#pragma once

#include "kestwidget_export.h"

#include <QObject>

#include <memory>
#include <string>

class CHttpRequest;
class IconLabel;

// One Stock Connect business upgrade: sends the request and answers its reply, which
// arrives after the business popup that asked for it has gone. A refusal (in transport,
// or a status of the back end other than success) shows the notice "开通失败" for 3
// seconds. The object lives until the reply has been handled and
// its notice has gone, then deletes itself; a request that ends without a report (an
// invalid login token) takes it along.
class KESTWIDGET_EXPORT CHsgtUpgrade : public QObject
{
    Q_OBJECT

public:
    // Sends the upgrade with the login token.
    static void Send(const std::string& token);

    ~CHsgtUpgrade() override;

public slots:
    void slotreqHsgtUpgradeRsq(int code, const std::string& message);

private:
    explicit CHsgtUpgrade(CHttpRequest& request);

    std::unique_ptr<IconLabel> m_failNotice;
    bool m_answered = false;
};
