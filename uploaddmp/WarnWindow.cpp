/*
 * Shows the crash notice and starts sending the dump while the window is still being built. The
 * constructor creates and arranges the children, then follows the input file to the dump, wraps it
 * in a CDumpUploadBody and posts it through m_network. The post is asynchronous: the reply ends in
 * slotReplyFinish once the event loop runs, and the body lives as the reply's child. A check that
 * fails logs and returns, leaving the window usable. The mouse handlers share m_lastMousePos to
 * drag the frameless window.
 */
#include "WarnWindow.h"

#include "AddressCfg.h"
#include "CDumpUploadBody.h"
#include "CLinkPolicy.h"
#include "CQtHttpClient.h"
#include "DumpInfo.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

// The category starts at info level and this code logs with qCDebug, so its messages appear only
// when a logging rule enables debug output for it.
Q_LOGGING_CATEGORY(lcKestUploadDmp, "kest.uploaddmp", QtInfoMsg)

// A path is short; anything longer is not an input file this program was meant to get.
constexpr qint64 kMaxInfoFileSize = 64 * 1024;

} // namespace

WarnWindow::WarnWindow(QWidget* parent)
    : QWidget(parent)
{
    setWindowOpacity(1);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Background and border come from the style sheet's "WarnWindow" rule.
    setAttribute(Qt::WA_StyledBackground);
    CreateChildren();

    m_network = new QNetworkAccessManager(this);
    connect(m_network, &QNetworkAccessManager::finished, this, &WarnWindow::slotReplyFinish);

    LayOut();
    LoadStyleSheet();

    setFixedSize(340, 220);
    connect(m_closeBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(m_sureBtn, &QPushButton::clicked, this, &WarnWindow::slotSurebtn);

    // Comes after m_network and its finished connection exist, since this may post at once.
    UploadFromInfoFile();
}

WarnWindow::~WarnWindow()
{
    // Replies abandoned with the window must not report into a half-destroyed one.
    m_network->disconnect(this);
}

void WarnWindow::CreateChildren()
{
    m_titleWidget = new QWidget(this);
    m_titleWidget->setObjectName(QStringLiteral("titlewidget"));
    m_titleWidget->setAttribute(Qt::WA_StyledBackground);

    m_iconLabel = new QLabel(m_titleWidget);
    m_iconLabel->setObjectName(QStringLiteral("iconlabel"));

    m_titleLabel = new QLabel(m_titleWidget);
    m_titleLabel->setObjectName(QStringLiteral("titlelable"));
    m_titleLabel->setText(QStringLiteral("错误报告"));
    setWindowTitle(m_titleLabel->text());

    m_closeBtn = new QPushButton(m_titleWidget);
    m_closeBtn->setObjectName(QStringLiteral("closebtn"));
    m_closeBtn->setProperty("systemMode", QStringLiteral("WIN"));

    m_warningLabel = new QLabel(this);
    m_warningLabel->setObjectName(QStringLiteral("warninglable"));
    m_warningLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_warningLabel->setText(QStringLiteral("\n\n\n非常抱歉,程序出现问题!\n请您重新启动Kest港美股客户端,十分感谢!"));

    m_statusWidget = new QWidget(this);
    m_statusWidget->setObjectName(QStringLiteral("statuswidget"));
    m_statusWidget->setAttribute(Qt::WA_StyledBackground);

    m_sureBtn = new QPushButton(m_statusWidget);
    m_sureBtn->setObjectName(QStringLiteral("surebtn"));
}

void WarnWindow::LayOut()
{
    auto* titleLayout = new QHBoxLayout(m_titleWidget);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addSpacing(8);
    titleLayout->addWidget(m_iconLabel);
    titleLayout->addWidget(m_titleLabel);
    titleLayout->addStretch();
    titleLayout->addWidget(m_closeBtn);
    // The style sheet lowers the title bar to 25 px.
    m_titleWidget->setFixedHeight(40);

    auto* labelLayout = new QHBoxLayout;
    labelLayout->addSpacing(50);
    labelLayout->addWidget(m_warningLabel);
    labelLayout->addSpacing(50);

    auto* statusLayout = new QHBoxLayout(m_statusWidget);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(0);
    statusLayout->addStretch();
    statusLayout->addWidget(m_sureBtn);
    statusLayout->addStretch();
    m_statusWidget->setFixedHeight(40);

    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(2, 2, 2, 2);
    mainLayout->setSpacing(0);
    mainLayout->addWidget(m_titleWidget);
    // Stretch 1 gives the message the spare height: 220 less 4 of margins and two 40 px bars
    // leaves 136.
    mainLayout->addLayout(labelLayout, 1);
    mainLayout->addWidget(m_statusWidget);
}

void WarnWindow::LoadStyleSheet()
{
    QFile file(QStringLiteral(":/skin/default/qss/UploadWindow.qss"));
    // A missing style sheet costs only the styling; the constructor goes on to the upload.
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcKestUploadDmp, "style sheet file:open failed");
        setStyleSheet(QString());
        return;
    }
    setStyleSheet(QString::fromUtf8(file.readAll()));
}

void WarnWindow::UploadFromInfoFile()
{
    const QString infoPath = DumpInfo::FilePath();
    QFile file(infoPath);
    // A pipe in its place would block the start for good.
    if (!QFileInfo(infoPath).isFile() || !file.open(QIODevice::ReadOnly)) {
        qCDebug(lcKestUploadDmp, "open Dump file is failed!");
        return;
    }
    if (file.size() > kMaxInfoFileSize) {
        qCDebug(lcKestUploadDmp, "open Dump file is failed! %s is larger than %lld bytes", qUtf8Printable(infoPath),
                kMaxInfoFileSize);
        return;
    }
    // The read is capped as well, so a file that grows after the size check still costs at most
    // 65536 bytes.
    const QByteArray content = file.read(kMaxInfoFileSize);
    file.close();

    const DumpInfo info = DumpInfo::FromContent(content);
    // An empty input file ends here too, as does a bare name such as "a.dmp": the path needs at
    // least one "/".
    if (!info.hasSeparator) {
        qCDebug(lcKestUploadDmp, "read dmpFileInfo file data= %s", qUtf8Printable(info.localPath));
        return;
    }
    UploadDmpFile(info.localPath, info.fileName);
}

void WarnWindow::UploadDmpFile(QString localPath, QString fileName)
{
    // A path ending in "/" has a separator but no file name, so it gets past the caller and is
    // stopped here.
    if (localPath.isEmpty() || fileName.isEmpty()) {
        qCDebug(lcKestUploadDmp, "localPath is err=%s", qUtf8Printable(localPath));
        return;
    }
    // The match is case-sensitive and may sit anywhere in the name: "a.dmp.1" passes, "a.DMP" does
    // not.
    if (!fileName.contains(QLatin1String(".dmp"))) {
        qCDebug(lcKestUploadDmp, "fileName is err=%s", qUtf8Printable(fileName));
        return;
    }
    // The unique_ptr frees the body on each early return below, until the reply takes it over.
    auto body = std::make_unique<CDumpUploadBody>();
    // Open() reads through the dump to find an unused boundary before it returns, so the time
    // spent here grows with the dump's size.
    if (!body->Open(localPath, fileName)) {
        qCDebug(lcKestUploadDmp, "open file is err=%s", qUtf8Printable(localPath));
        qCDebug(lcKestUploadDmp, "dump not readable: %s", qUtf8Printable(body->errorString()));
        return;
    }

    const QUrl url(QString::fromStdString(
        AddressCfg::GetInstance()->GetAddressCfg(NAddressCfg::warnwindow, "url")));
    // Checked before the request is made, so a refused address receives nothing of the dump.
    if (!CLinkPolicy::IsPrivateLink(url)) {
        qCDebug(lcKestUploadDmp, "Dump upload refused, the address (warnwindow url) must be https: %s",
                qUtf8Printable(CLinkPolicy::ForLog(url)));
        return;
    }

    QNetworkRequest request(url);
    // Type and length are valid only after Open(): it draws the boundary and fixes the sizes of
    // head, dump and tail that size() adds up.
    request.setHeader(QNetworkRequest::ContentTypeHeader, body->ContentType());
    request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    // A server that stops taking the body ends the upload instead of holding it forever.
    request.setTransferTimeout(qMax(0, CQtHttpClient::TransferTimeout()));
    // post() returns before the body is sent and does not take ownership of it, so the device must
    // outlive this function.
    QNetworkReply* reply = m_network->post(request, body.get());
    // The body is read until the reply finishes, and goes with it.
    body.release()->setParent(reply);
}

void WarnWindow::slotSurebtn()
{
    QApplication::closeAllWindows();
    QApplication::quit();
}

void WarnWindow::slotReplyFinish(QNetworkReply* reply)
{
    // HTTP statuses from 400 up also arrive as errors here, not just broken connections.
    if (reply->error() != QNetworkReply::NoError) {
        // valueToKey() returns null for a value the enum does not name; the log then shows the
        // number.
        const char* name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
        qCDebug(lcKestUploadDmp, "Dump upload is err=%s",
                name ? name : QByteArray::number(int(reply->error())).constData());
    }
    // Deletion waits for the event loop because the reply is still emitting its signal; the upload
    // body, its child, goes with it.
    reply->deleteLater();
}

void WarnWindow::mousePressEvent(QMouseEvent* event)
{
    // Global coordinates are needed because the window moves under the pointer, which would shift
    // positions relative to it.
    m_lastMousePos = event->globalPos();
}

void WarnWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Moves the window by the pointer's step since the last event: from (100, 100) to (103, 98) is
    // 3 right and 2 up.
    move(pos() + event->globalPos() - m_lastMousePos);
    // Without this update the next event would add the distance already covered again.
    m_lastMousePos = event->globalPos();
}

void WarnWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // Applies whatever movement came after the last move event; if there was none, the step is
    // zero and the window stays.
    move(pos() + event->globalPos() - m_lastMousePos);
    m_lastMousePos = event->globalPos();
}
